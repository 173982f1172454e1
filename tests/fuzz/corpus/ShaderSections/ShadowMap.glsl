// Depth of the shadow casters as the directional light sees them.
#type vertex
#version 450 core

layout(location = 0) in vec3 a_Position;

layout(std140, binding = 6) uniform LightSpace
{
    mat4 LightSpaceMatrix;
};

uniform mat4 u_Transform;

void main()
{
    gl_Position = LightSpaceMatrix * u_Transform * vec4(a_Position, 1.0);
}

#type fragment
#version 450 core

void main()
{
}
