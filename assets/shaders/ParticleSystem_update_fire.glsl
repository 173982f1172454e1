// Fire: one update step of the particle buffer, captured by transform feedback.
// Record 0 is the launcher; it is always written first, so a full buffer can
// only ever drop flames, never the launcher. Its power holds minus the time
// (ms) owed to the next emission, which also keeps it out of the billboard pass.
#type vertex
#version 450 core

layout(location = 0) in float a_Type;
layout(location = 1) in vec3 a_Position;
layout(location = 2) in vec3 a_Velocity;
layout(location = 3) in float a_Power;

layout(location = 0) out float vs_Type;
layout(location = 1) out vec3 vs_Position;
layout(location = 2) out vec3 vs_Velocity;
layout(location = 3) out float vs_Power;

void main()
{
    vs_Type = a_Type;
    vs_Position = a_Position;
    vs_Velocity = a_Velocity;
    vs_Power = a_Power;
}

#type geometry
#version 450 core

layout(points) in;
layout(points, max_vertices = 64) out;

layout(location = 0) in float vs_Type[];
layout(location = 1) in vec3 vs_Position[];
layout(location = 2) in vec3 vs_Velocity[];
layout(location = 3) in float vs_Power[];

out float Type;
out vec3 Position;
out vec3 Velocity;
out float Power;

uniform float u_DeltaTime_ms;
uniform float u_Time;
uniform vec3 u_EmitterPosition;
uniform float u_EmitPower;
uniform float u_Cooling;

layout(binding = 0) uniform sampler1D u_RandomTexture;

// One flame every EmitInterval ms, at most MaxEmitPerStep a step; every flame
// cools by at least MinCooling per second, so no more than about
// MaxLifetime / EmitInterval + MaxEmitPerStep records are ever alive.
const float EmitInterval = 1.0;
const int MaxEmitPerStep = 63;
const float MinCooling = 0.6;
const float CoolingScale = 4.0;

const float Launcher = 0.0;
const float Flame = 1.0;

vec3 Random(float seed)
{
    return texture(u_RandomTexture, seed).xyz * 2.0 - 1.0;
}

void Write(float type, vec3 position, vec3 velocity, float power)
{
    Type = type;
    Position = position;
    Velocity = velocity;
    Power = power;
    EmitVertex();
    EndPrimitive();
}

void main()
{
    float stepMs = max(u_DeltaTime_ms, 0.0);

    if (vs_Type[0] == Launcher) {
        float owed = max(-vs_Power[0], 0.0) + stepMs;
        int count = min(int(owed / EmitInterval), MaxEmitPerStep);
        owed -= float(count) * EmitInterval;
        // After a long step the backlog is dropped rather than carried on.
        owed = min(owed, EmitInterval);
        Write(Launcher, u_EmitterPosition, vs_Velocity[0], -owed);

        for (int i = 0; i < count; ++i) {
            vec3 r = Random(fract(u_Time * 0.000731 + float(i) * 0.0173));
            vec3 start = u_EmitterPosition + vec3(r.x, 0.0, r.z) * 0.05;
            vec3 velocity = vec3(r.x * 0.3, 1.0 + 0.4 * r.y, r.z * 0.3) * u_EmitPower;
            Write(Flame, start, velocity, 1.0);
        }
        return;
    }

    float cooling = MinCooling + max(u_Cooling, 0.0) * CoolingScale;
    float power = vs_Power[0] - cooling * stepMs / 1000.0;
    if (power > 0.0)
        Write(Flame, vs_Position[0] + vs_Velocity[0] * stepMs, vs_Velocity[0], power);
}
