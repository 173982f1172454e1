// The sky cube around the camera, at the far plane.
#type vertex
#version 450 core

layout(location = 0) in vec3 a_Position;

uniform mat4 u_View;
uniform mat4 u_Projection;

layout(location = 0) out vec3 v_Direction;

void main()
{
    v_Direction = a_Position;
    vec4 position = u_Projection * u_View * vec4(a_Position, 1.0);
    // w as depth puts the sky at depth 1, behind everything drawn later.
    gl_Position = position.xyww;
}

#type fragment
#version 450 core

layout(location = 0) in vec3 v_Direction;

layout(location = 0) out vec4 o_Color;
layout(location = 1) out vec4 o_Bright;

layout(binding = 0) uniform samplerCube u_Skybox;

uniform float u_Brightness;

// The face images are flipped when they are loaded and the ground image sits on
// the +Y face, so a world direction is mirrored in y before the lookup; the sky
// then shows upright with the ground below the horizon.
vec3 SkyLookup(vec3 direction)
{
    return vec3(direction.x, -direction.y, direction.z);
}

void main()
{
    vec3 color = texture(u_Skybox, SkyLookup(v_Direction)).rgb * u_Brightness;
    o_Color = vec4(color, 1.0);
    // Only the sun's disc is bright enough to glow.
    float luminance = dot(color, vec3(0.2126, 0.7152, 0.0722));
    o_Bright = vec4(color * smoothstep(0.92, 0.99, luminance), 1.0);
}
