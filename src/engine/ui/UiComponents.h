#pragma once
// The interface's component types for templates: "UiCanvas", "UiPanel", "UiLabel",
// "UiSprite", "UiButton", "UiCheckbox", "UiSlider", "UiTable", "UiScrollPanel",
// "UiClickShield", "UiTextInput", "UiTween".
namespace brv {

class ComponentRegistry;
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace brv
