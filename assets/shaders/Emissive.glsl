// Unlit, glowing material: the diffuse colour as it is, whatever the lights.
// Colours brighter than 1 feed the bloom.
#type vertex
#version 450 core

layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_TexCoord;
layout(location = 2) in vec3 a_Normal;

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

layout(std140, binding = 1) uniform Model
{
    mat4 Transform;
    mat3 NormalMatrix;
};

void main()
{
    gl_Position = ViewProjection * Transform * vec4(a_Position, 1.0);
}

#type fragment
#version 450 core

layout(std140, binding = 2) uniform Material
{
    vec3 Ambient;
    vec3 Diffuse;
    vec3 Specular;
    float Shininess;
};

layout(location = 0) out vec4 o_Color;
layout(location = 1) out vec4 o_Bright;

uniform float u_Brightness = 1.0;

void main()
{
    vec3 color = Diffuse * u_Brightness;
    o_Color = vec4(color, 1.0);
    float luminance = dot(color, vec3(0.2126, 0.7152, 0.0722));
    o_Bright = vec4(luminance > 1.0 ? color : vec3(0.0), 1.0);
}
