/*
 * Ties each interface component class to the type name that templates use for it, with one
 * Register call per class.
 */
#include "engine/ui/UiComponents.h"

#include "engine/templates/ComponentRegistry.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiCheckbox.h"
#include "engine/ui/UiLabel.h"
#include "engine/ui/UiPanel.h"
#include "engine/ui/UiScrollPanel.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiSprite.h"
#include "engine/ui/UiTable.h"
#include "engine/ui/UiTextInput.h"
#include "engine/ui/UiTween.h"

namespace brv {

// The strings are what authored templates spell, so renaming a class should leave its string
// alone, while changing a string breaks the templates that use it. Call this before reading
// templates that name these types.
void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<UiCanvas>("UiCanvas");
    registry.Register<UiPanel>("UiPanel");
    registry.Register<UiLabel>("UiLabel");
    registry.Register<UiSprite>("UiSprite");
    registry.Register<UiButton>("UiButton");
    registry.Register<UiCheckbox>("UiCheckbox");
    registry.Register<UiSlider>("UiSlider");
    registry.Register<UiTable>("UiTable");
    registry.Register<UiScrollPanel>("UiScrollPanel");
    registry.Register<UiClickShield>("UiClickShield");
    registry.Register<UiTextInput>("UiTextInput");
    registry.Register<UiTween>("UiTween");
}

}  // namespace brv
