#pragma once

// Every engine component in one include.
#include "Engine/scene/components/AudioComponents.h"
#include "Engine/scene/components/CoreComponents.h"
#include "Engine/scene/components/EventComponents.h"
#include "Engine/scene/components/PhysicsComponents.h"
#include "Engine/scene/components/Renderer2DComponents.h"
#include "Engine/scene/components/RendererComponents.h"
