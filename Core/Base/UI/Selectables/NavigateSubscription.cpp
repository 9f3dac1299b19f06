/*
 * Subscribes a handler to the navigation action and removes it again, with the caller keeping the
 * token and the facade between the two calls.
 */
#include "Core/Base/UI/Selectables/NavigateSubscription.h"

#include "Core/Base/Managers/Input/InputHandler.h"

#include "Engine/Input/InputAction.h"
#include "Engine/Input/InputActionContext.h"

using Kestrane::Input::InputHandler;

int NavigateSubscription::Subscribe(engine::Ref<engine::Component>& facade, std::function<void(engine::Vector2)> handler) {
    if (!InputHandler::HasReference()) return 0;
    engine::InputAction* action = InputHandler::GetInputAction("Navigate", "UI");
    if (!action) return 0;
    facade = InputHandler::Reference.Get();
    return action->SubscribePerformed(
        [handler](const engine::InputActionContext& context) { handler(context.ReadVector2()); });
}

// A token has meaning only for the action that issued it, so a different facade's action is left
// alone. Both arguments are cleared in every case, which makes a second call harmless.
void NavigateSubscription::Unsubscribe(engine::Ref<engine::Component>& facade, int& token) {
    if (token && facade.Get() && InputHandler::HasReference() && InputHandler::Reference.Get() == facade.Get())
        if (engine::InputAction* action = InputHandler::GetInputAction("Navigate", "UI")) action->Unsubscribe(token);
    token = 0;
    facade = engine::Ref<engine::Component>();
}
