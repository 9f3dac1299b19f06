#include "Engine/Navigation/NavMeshAgent.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/Transform.h"
#include "Engine/Navigation/NavMesh.h"

#include <algorithm>
#include <unordered_map>

// Placeholder until the real agent lands: straight-line motion at `speed`, no acceleration.
namespace engine {

namespace {
struct AgentState {
    NavMeshPath path;
    Vector3 destination;
    Vector3 position;
    Vector3 velocity;
    bool hasPath = false;
    bool placed = false;
};
std::unordered_map<const NavMeshAgent*, AgentState>& States() {
    static std::unordered_map<const NavMeshAgent*, AgentState> states;
    return states;
}
std::vector<NavMeshAgent*>& Enabled() {
    static std::vector<NavMeshAgent*> agents;
    return agents;
}
AgentState& StateOf(const NavMeshAgent* a) {
    AgentState& s = States()[a];
    if (!s.placed) {
        s.position = a->transform().position();
        s.placed = true;
    }
    return s;
}
}  // namespace

bool NavMeshAgent::SetDestination(Vector3 target) {
    AgentState& s = StateOf(this);
    NavMeshPath p;
    if (!NavMesh::CalculatePath(s.position, target, p)) return false;
    s.path = p;
    s.destination = target;
    s.hasPath = true;
    return true;
}
Vector3 NavMeshAgent::destination() const { return StateOf(this).destination; }
bool NavMeshAgent::CalculatePath(Vector3 target, NavMeshPath& path) {
    return NavMesh::CalculatePath(StateOf(this).position, target, path);
}
bool NavMeshAgent::hasPath() const { return StateOf(this).hasPath; }
NavMeshPathStatus NavMeshAgent::pathStatus() const { return StateOf(this).path.status; }
const NavMeshPath& NavMeshAgent::path() const { return StateOf(this).path; }
float NavMeshAgent::remainingDistance() const {
    const AgentState& s = StateOf(this);
    return s.hasPath ? Distance(s.position, s.destination) : 0.0f;
}
void NavMeshAgent::ResetPath() {
    AgentState& s = StateOf(this);
    s.hasPath = false;
    s.path.ClearCorners();
    s.velocity = Vector3();
}
Vector3 NavMeshAgent::velocity() const { return StateOf(this).velocity; }
Vector3 NavMeshAgent::desiredVelocity() const { return StateOf(this).velocity; }
Vector3 NavMeshAgent::steeringTarget() const {
    const AgentState& s = StateOf(this);
    return s.hasPath ? s.destination : s.position;
}
Vector3 NavMeshAgent::nextPosition() const { return StateOf(this).position; }
void NavMeshAgent::SetNextPosition(Vector3 position) { StateOf(this).position = position; }
bool NavMeshAgent::Warp(Vector3 position) {
    AgentState& s = StateOf(this);
    s.position = position;
    s.hasPath = false;
    transform().SetPosition(position);
    return true;
}
bool NavMeshAgent::isOnNavMesh() const { return true; }

void NavMeshAgent::OnEnable() { Enabled().push_back(this); }
void NavMeshAgent::OnDisable() {
    auto& v = Enabled();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    States().erase(this);
}

void NavMeshAgent::UpdateAll(float delta) {
    for (NavMeshAgent* a : std::vector<NavMeshAgent*>(Enabled())) {
        AgentState& s = StateOf(a);
        s.velocity = Vector3();
        if (s.hasPath && !a->isStopped) {
            Vector3 to = s.destination - s.position;
            to.y = 0;
            const float d = to.Magnitude();
            if (d > a->stoppingDistance && d > 1e-4f) {
                const float step = std::min(d, a->speed * delta);
                s.velocity = to / d * a->speed;
                s.position = s.position + to / d * step;
            }
        }
        if (a->updatePosition) a->transform().SetPosition(s.position);
    }
}

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& type) {
    type.Field("speed", &NavMeshAgent::speed);
    type.Field("angularSpeed", &NavMeshAgent::angularSpeed);
    type.Field("acceleration", &NavMeshAgent::acceleration);
    type.Field("stoppingDistance", &NavMeshAgent::stoppingDistance);
    type.Field("autoBraking", &NavMeshAgent::autoBraking);
    type.Field("radius", &NavMeshAgent::radius);
    type.Field("height", &NavMeshAgent::height);
    type.Field("baseOffset", &NavMeshAgent::baseOffset);
    type.Field("updatePosition", &NavMeshAgent::updatePosition);
    type.Field("updateRotation", &NavMeshAgent::updateRotation);
    type.Field("isStopped", &NavMeshAgent::isStopped);
}

}  // namespace engine
