// The showcase object: a mirror of the sky.
#type vertex
#version 450 core

layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_TexCoord;
layout(location = 2) in vec3 a_Normal;

uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_Projection;

layout(location = 0) out vec3 v_WorldPosition;
layout(location = 1) out vec3 v_Normal;

void main()
{
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_WorldPosition = world.xyz;
    v_Normal = mat3(transpose(inverse(u_Model))) * a_Normal;
    gl_Position = u_Projection * u_View * world;
}

#type fragment
#version 450 core

struct DirectionalLight
{
    vec3 Direction;
    vec3 Color;
};

struct PointLight
{
    vec3 Position;
    vec3 Color;
    float Constant;
    float Linear;
    float Quadratic;
};

layout(std140, binding = 0) uniform Scene
{
    mat4 ViewProjection;
    vec3 CameraPosition;
    float Time;
    int PointLightCount;
    DirectionalLight Sun;
    PointLight PointLights[5];
};

layout(location = 0) in vec3 v_WorldPosition;
layout(location = 1) in vec3 v_Normal;

layout(location = 0) out vec4 o_Color;
layout(location = 1) out vec4 o_Bright;

layout(binding = 0) uniform samplerCube u_Skybox;

// Same mirroring as the sky itself, so the reflection matches what surrounds it.
vec3 SkyLookup(vec3 direction)
{
    return vec3(direction.x, -direction.y, direction.z);
}

void main()
{
    vec3 normal = normalize(v_Normal);
    vec3 view = normalize(v_WorldPosition - CameraPosition);
    vec3 reflected = reflect(view, normal);
    vec3 color = texture(u_Skybox, SkyLookup(reflected)).rgb;
    o_Color = vec4(color, 1.0);
    o_Bright = vec4(0.0, 0.0, 0.0, 1.0);
}
