// Lit, textured material: the diffuse texture on slot 0 and the directional
// light's shadow map ("ShadowMap") on slot 1, lit by the directional light and
// up to five point lights.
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

layout(std140, binding = 6) uniform LightSpace
{
    mat4 LightSpaceMatrix;
};

layout(location = 0) out vec3 v_WorldPosition;
layout(location = 1) out vec3 v_Normal;
layout(location = 2) out vec2 v_TexCoord;
layout(location = 3) out vec4 v_LightSpacePosition;

void main()
{
    vec4 world = Transform * vec4(a_Position, 1.0);
    v_WorldPosition = world.xyz;
    v_Normal = NormalMatrix * a_Normal;
    v_TexCoord = a_TexCoord;
    v_LightSpacePosition = LightSpaceMatrix * world;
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
layout(location = 2) in vec2 v_TexCoord;
layout(location = 3) in vec4 v_LightSpacePosition;

layout(location = 0) out vec4 o_Color;
layout(location = 1) out vec4 o_Bright;

layout(binding = 0) uniform sampler2D u_DiffuseTexture;
layout(binding = 1) uniform sampler2DShadow u_ShadowMap;

uniform float u_Brightness = 1.0;

// The light that reaches every face however it is turned (the sky, the bounce
// off the walls); a material's ambient colour, 0 to 1, is the share of it the
// material gives back.
const float AmbientLight = 0.5;
// The highlight is Blinn-Phong's (through the half vector), which needs about
// four times the Phong exponent for a highlight of the same size; a material's
// shininess is the Phong exponent (0.1 to 50 in the editor).
const float HalfVectorExponentScale = 4.0;

// 1 where the directional light reaches the fragment, 0 in full shadow; a 3 x 3
// filter of depth comparisons softens the edge.
float Sunlight(vec3 normal, vec3 toSun)
{
    vec3 projected = v_LightSpacePosition.xyz / v_LightSpacePosition.w * 0.5 + 0.5;
    if (projected.z > 1.0)
        return 1.0;
    float bias = max(0.002 * (1.0 - dot(normal, toSun)), 0.0005);
    vec2 texel = 1.0 / vec2(textureSize(u_ShadowMap, 0));
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            lit += texture(u_ShadowMap, vec3(projected.xy + vec2(x, y) * texel, projected.z - bias));
    return lit / 9.0;
}

vec3 SafeNormalize(vec3 v, vec3 fallback)
{
    float len = length(v);
    return len > 1e-6 ? v / len : fallback;
}

vec3 Shade(vec3 albedo, vec3 toLight, vec3 lightColor, vec3 normal, vec3 toCamera)
{
    float diffuse = max(dot(normal, toLight), 0.0);
    vec3 halfway = SafeNormalize(toLight + toCamera, normal);
    float specular = diffuse > 0.0 ? pow(max(dot(normal, halfway), 0.0), max(HalfVectorExponentScale * Shininess, 1.0)) : 0.0;
    return (albedo * diffuse + Specular * specular) * lightColor;
}

void main()
{
    vec3 normal = SafeNormalize(v_Normal, vec3(0.0, 1.0, 0.0));
    vec3 toCamera = SafeNormalize(CameraPosition - v_WorldPosition, normal);

    vec4 texel = texture(u_DiffuseTexture, v_TexCoord);
    vec3 albedo = Diffuse * texel.rgb;

    vec3 color = Ambient * albedo * AmbientLight;
    vec3 toSun = SafeNormalize(-Sun.Direction, vec3(0.0, 1.0, 0.0));
    color += Shade(albedo, toSun, Sun.Color, normal, toCamera) * Sunlight(normal, toSun);

    int count = clamp(PointLightCount, 0, 5);
    for (int i = 0; i < count; ++i) {
        vec3 offset = PointLights[i].Position - v_WorldPosition;
        float distance = length(offset);
        float falloff = PointLights[i].Constant + PointLights[i].Linear * distance
            + PointLights[i].Quadratic * distance * distance;
        float attenuation = falloff > 1e-4 ? 1.0 / falloff : 1.0;
        color += Shade(albedo, SafeNormalize(offset, normal), PointLights[i].Color, normal, toCamera) * attenuation;
    }
    color *= u_Brightness;

    o_Color = vec4(color, texel.a);
    float luminance = dot(color, vec3(0.2126, 0.7152, 0.0722));
    o_Bright = vec4(luminance > 1.0 ? color : vec3(0.0), texel.a);
}
