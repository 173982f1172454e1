// Magic ball: sparks held on springs around the emitter, in the emitter's own
// space (the billboard pass moves them to the emitter). Record 0 is the
// launcher, written first every step so that a full buffer never loses it; its
// power holds minus the time (ms) owed to the next emission.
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

const float EmitInterval = 1.0;
const int MaxEmitPerStep = 63;
const float MinCooling = 0.6;
const float CoolingScale = 4.0;
// Pull back to the centre, per ms squared.
const float Spring = 0.00005;

const float Launcher = 0.0;
const float Spark = 1.0;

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
        owed = min(owed, EmitInterval);
        Write(Launcher, u_EmitterPosition, vs_Velocity[0], -owed);

        for (int i = 0; i < count; ++i) {
            vec3 r = Random(fract(u_Time * 0.000917 + float(i) * 0.0211));
            float len = length(r);
            vec3 direction = len > 1e-4 ? r / len : vec3(0.0, 1.0, 0.0);
            Write(Spark, direction * 0.01, direction * u_EmitPower * 0.3, 1.0);
        }
        return;
    }

    float cooling = MinCooling + max(u_Cooling, 0.0) * CoolingScale;
    float power = vs_Power[0] - cooling * stepMs / 1000.0;
    if (power > 0.0) {
        vec3 velocity = vs_Velocity[0] - vs_Position[0] * Spring * stepMs;
        Write(Spark, vs_Position[0] + velocity * stepMs, velocity, power);
    }
}
