// The plane physics as the game sees it: bodies, colliders, joints, queries and the world they live in.
#pragma once

#include "engine/physics2d/collider.h"
#include "engine/physics2d/physics_types.h"
#include "engine/physics2d/physics_world.h"
#include "engine/physics2d/ray.h"
#include "engine/physics2d/rigid_body.h"
#include "engine/physics2d/spring_joint.h"
