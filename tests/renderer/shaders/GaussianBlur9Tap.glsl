// The nine-read form of the bloom blur (one read per tap), kept as the reference
// that the five-read shader in assets/shaders must match.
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

const float Weights[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);

void main()
{
    vec2 texel = 1.0 / vec2(textureSize(u_Image, 0));
    vec2 offset = u_Horizontal ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);

    vec3 sum = texture(u_Image, v_TexCoord).rgb * Weights[0];
    for (int i = 1; i < 5; ++i) {
        sum += texture(u_Image, v_TexCoord + offset * float(i)).rgb * Weights[i];
        sum += texture(u_Image, v_TexCoord - offset * float(i)).rgb * Weights[i];
    }
    // Alpha 1 so that blending replaces the target instead of mixing in the last frame.
    o_Color = vec4(sum, 1.0);
}
