// Composite of the HDR image and its blurred bright part into the window.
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

layout(binding = 0) uniform sampler2D u_Scene;
layout(binding = 1) uniform sampler2D u_BloomBlur;

uniform float u_Exposure;
uniform bool u_HDR;
uniform bool u_Bloom;
uniform bool u_GammaCorrection;

const float Gamma = 2.2;

void main()
{
    vec3 color = texture(u_Scene, v_TexCoord).rgb;
    if (u_Bloom)
        color += texture(u_BloomBlur, v_TexCoord).rgb;

    // Exposure tone mapping keeps every channel below 1 however bright the scene.
    if (u_HDR)
        color = vec3(1.0) - exp(-color * u_Exposure);

    if (u_GammaCorrection)
        color = pow(max(color, vec3(0.0)), vec3(1.0 / Gamma));

    o_Color = vec4(color, 1.0);
}
