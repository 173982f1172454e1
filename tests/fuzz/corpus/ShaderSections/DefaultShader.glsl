// The default material: the material's colours lit by the scene's lights. It
// samples no texture, since units 0 and 1 hold the render targets of the last
// composite when nothing else was bound there.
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

layout(location = 0) out vec3 v_WorldPosition;
layout(location = 1) out vec3 v_Normal;

void main()
{
    vec4 world = Transform * vec4(a_Position, 1.0);
    v_WorldPosition = world.xyz;
    v_Normal = NormalMatrix * a_Normal;
    gl_Position = ViewProjection * world;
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

layout(std140, binding = 2) uniform Material
{
    vec3 Ambient;
    vec3 Diffuse;
    vec3 Specular;
    float Shininess;
};

layout(location = 0) in vec3 v_WorldPosition;
layout(location = 1) in vec3 v_Normal;

layout(location = 0) out vec4 o_Color;
layout(location = 1) out vec4 o_Bright;

const float AmbientStrength = 0.15;

vec3 SafeNormalize(vec3 v, vec3 fallback)
{
    float len = length(v);
    return len > 1e-6 ? v / len : fallback;
}

vec3 Shade(vec3 toLight, vec3 lightColor, vec3 normal, vec3 toCamera)
{
    float diffuse = max(dot(normal, toLight), 0.0);
    vec3 halfway = SafeNormalize(toLight + toCamera, normal);
    float specular = diffuse > 0.0 ? pow(max(dot(normal, halfway), 0.0), max(Shininess, 1.0)) : 0.0;
    return (Diffuse * diffuse + Specular * specular) * lightColor;
}

void main()
{
    vec3 normal = SafeNormalize(v_Normal, vec3(0.0, 1.0, 0.0));
    vec3 toCamera = SafeNormalize(CameraPosition - v_WorldPosition, normal);

    vec3 color = Ambient * Diffuse * AmbientStrength;
    color += Shade(SafeNormalize(-Sun.Direction, vec3(0.0, 1.0, 0.0)), Sun.Color, normal, toCamera);

    int count = clamp(PointLightCount, 0, 5);
    for (int i = 0; i < count; ++i) {
        vec3 offset = PointLights[i].Position - v_WorldPosition;
        float distance = length(offset);
        float falloff = PointLights[i].Constant + PointLights[i].Linear * distance
            + PointLights[i].Quadratic * distance * distance;
        float attenuation = falloff > 1e-4 ? 1.0 / falloff : 1.0;
        color += Shade(SafeNormalize(offset, normal), PointLights[i].Color, normal, toCamera) * attenuation;
    }

    o_Color = vec4(color, 1.0);
    float luminance = dot(color, vec3(0.2126, 0.7152, 0.0722));
    o_Bright = vec4(luminance > 1.0 ? color : vec3(0.0), 1.0);
}
