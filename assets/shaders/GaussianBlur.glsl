// One direction of a separable Gaussian blur; the renderer alternates the two.
#type vertex
#version 450 core

layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_TexCoord;

layout(location = 0) out vec2 v_TexCoord;

void main()
{
    v_TexCoord = a_TexCoord;
    gl_Position = vec4(a_Position, 1.0);
}

#type fragment
#version 450 core

layout(location = 0) in vec2 v_TexCoord;

layout(location = 0) out vec4 o_Color;

layout(binding = 0) uniform sampler2D u_Image;

uniform bool u_Horizontal;

// The nine taps (centre weight 0.227027, then 0.1945946, 0.1216216, 0.054054
// and 0.016216 on each side) read as five: the linear filter mixes two
// neighbouring texels in the ratio of their weights when the read falls
// between them at (i w_i + (i+1) w_i+1) / (w_i + w_i+1), so taps 1 and 2, and
// 3 and 4, each take one read with the sum of their weights.
const float Offsets[3] = float[](0.0, 1.3846154, 3.2307692);
const float Weights[3] = float[](0.227027, 0.3162162, 0.07027);

void main()
{
    vec2 texel = 1.0 / vec2(textureSize(u_Image, 0));
    vec2 offset = u_Horizontal ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);

    vec3 sum = texture(u_Image, v_TexCoord).rgb * Weights[0];
    for (int i = 1; i < 3; ++i) {
        sum += texture(u_Image, v_TexCoord + offset * Offsets[i]).rgb * Weights[i];
        sum += texture(u_Image, v_TexCoord - offset * Offsets[i]).rgb * Weights[i];
    }
    // Alpha 1 so that blending replaces the target instead of mixing in the last frame.
    o_Color = vec4(sum, 1.0);
}
