/*
 * Connects a component to the Runtime singleton, which keeps the stage lists, routines and delayed
 * calls; the component itself holds only flags, stage indices and an owner pointer. Each request
 * passes the component along, so the runtime can tell whose work it is. Type questions go to the
 * TypeRegistry instead.
 */
#include "Engine/Core/Component.h"

#include "Engine/Core/Runtime.h"
#include "Engine/Core/TypeRegistry.h"

namespace engine {

Component::~Component() = default;

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Runtime& runtime = Runtime::Get();
    // The stage entries carry a copy of this state, so it is refreshed even when no scene is
    // loaded; the notification below needs a loaded scene.
    runtime.SyncDispatch(*this);
    if (owner_ && owner_->scene() && owner_->scene()->isLoaded()) runtime.OnComponentEnabledChanged(*this);
}

// The base versions run only for types that do not override them: the first call takes the
// component out of that stage for good.
void Component::OnFixedStep() { Runtime::Get().LeaveStage(*this, StageFixed); }
void Component::OnFrame() { Runtime::Get().LeaveStage(*this, StageFrame); }
void Component::OnAfterFrame() { Runtime::Get().LeaveStage(*this, StageAfter); }

// A component that is not attached yet has no owner and counts as inactive.
bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

const TypeInfo* Component::Type() const { return TypeRegistry::Get().OfComponent(*this); }

std::string Component::TypeName() const {
    const TypeInfo* t = Type();
    // typeid on a polymorphic object gives the derived class, so an unregistered type still yields
    // its own name here.
    return t ? t->name : detail::ShortTypeName(typeid(*this));
}

RoutineHandle Component::StartRoutine(Routine routine) { return Runtime::Get().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { Runtime::Get().StopRoutine(handle); }
void Component::StopAllRoutines() { Runtime::Get().StopAllRoutines(*this); }

void Component::Invoke(std::string_view method, float delaySeconds) {
    // The -1 takes the place of the repeat interval that InvokeRepeating passes.
    Runtime::Get().ScheduleInvoke(*this, std::string(method), delaySeconds, -1);
}
void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
    Runtime::Get().ScheduleInvoke(*this, std::string(method), delaySeconds, repeatSeconds);
}
void Component::CancelInvoke(std::string_view method) { Runtime::Get().CancelInvoke(*this, method); }
void Component::CancelInvoke() { Runtime::Get().CancelInvoke(*this, {}); }
bool Component::IsInvoking(std::string_view method) const { return Runtime::Get().IsInvoking(*this, method); }

}  // namespace engine
