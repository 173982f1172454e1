// Particles as camera-facing textured quads, coloured from start to end colour
// as their power runs out.
#type vertex
#version 450 core

layout(location = 0) in vec3 a_Position;
layout(location = 1) in float a_Power;

layout(location = 0) out float vs_Power;

void main()
{
    vs_Power = a_Power;
    gl_Position = vec4(a_Position, 1.0);
}

#type geometry
#version 450 core

layout(points) in;
layout(triangle_strip, max_vertices = 4) out;

layout(location = 0) in float vs_Power[];

layout(location = 0) out vec2 v_TexCoord;
layout(location = 1) out float v_Power;

uniform mat4 u_ViewProjection;
uniform vec3 u_CameraPos;
uniform float u_BillboardSize;
uniform mat4 u_Offset;

void main()
{
    // The launcher (power 0 or below) and spent particles are not drawn.
    if (vs_Power[0] <= 0.0)
        return;

    vec3 center = (u_Offset * gl_in[0].gl_Position).xyz;
    vec3 toCamera = u_CameraPos - center;
    toCamera = length(toCamera) > 1e-6 ? normalize(toCamera) : vec3(0.0, 0.0, 1.0);
    // Right and up as the camera sees them, so the quad winds counter-clockwise
    // towards it and survives back-face culling.
    vec3 right = cross(vec3(0.0, 1.0, 0.0), toCamera);
    // Seen from straight above or below, any horizontal axis will do.
    right = length(right) > 1e-4 ? normalize(right) : vec3(1.0, 0.0, 0.0);
    vec3 up = cross(toCamera, right);

    vec2 corners[4] = vec2[](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(-1.0, 1.0), vec2(1.0, 1.0));
    for (int i = 0; i < 4; ++i) {
        vec3 corner = center + (right * corners[i].x + up * corners[i].y) * u_BillboardSize;
        gl_Position = u_ViewProjection * vec4(corner, 1.0);
        v_TexCoord = corners[i] * 0.5 + 0.5;
        v_Power = vs_Power[0];
        EmitVertex();
    }
    EndPrimitive();
}

#type fragment
#version 450 core

layout(location = 0) in vec2 v_TexCoord;
layout(location = 1) in float v_Power;

layout(location = 0) out vec4 o_Color;
layout(location = 1) out vec4 o_Bright;

layout(binding = 0) uniform sampler2D u_ParticleTexture;

uniform vec4 u_ColorStart;
uniform vec4 u_ColorEnd;

void main()
{
    float mask = texture(u_ParticleTexture, v_TexCoord).a;
    vec4 color = mix(u_ColorEnd, u_ColorStart, clamp(v_Power, 0.0, 1.0));
    float alpha = color.a * mask;
    o_Color = vec4(color.rgb, alpha);
    // Particles glow: their colour feeds the bloom as well.
    o_Bright = vec4(color.rgb, alpha);
}
