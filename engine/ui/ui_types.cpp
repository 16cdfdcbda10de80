// The designer's view of the UI: each widget's data fields and the operations event lists may call.
#include "engine/ui/ui_types.h"

#include "engine/data/reflection.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/label.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"

namespace engine {

// Ties the UI types' members to the string names that data uses, and registers those names in
// RegisterUiTypes. In each Describe, Field lists a data member, Operation lists a method that can
// be called by name, and Base brings in the description of a parent class. The string and the
// member pointer are separate, so a C++ member can be renamed without changing its data name.
// Working state, such as the last written position in UiRect, is left out. A new widget needs both
// a Describe and a line in RegisterUiTypes.
void UiRect::Describe(TypeBuilder<UiRect>& type) {
  type.Field("anchorMin", &UiRect::anchorMin)
      .Field("anchorMax", &UiRect::anchorMax)
      .Field("pivot", &UiRect::pivot)
      .Field("anchoredPosition", &UiRect::anchoredPosition)
      .Field("sizeDelta", &UiRect::sizeDelta);
}

// The scaleFactor listed here is the stored setting, not the ScaleFactor() method that painting
// and CanvasRect call. SortCanvases compares sortingOrder first and uses the hierarchy only to
// break ties.
void Canvas::Describe(TypeBuilder<Canvas>& type) {
  type.Field("sortingOrder", &Canvas::sortingOrder)
      .Field("scaleMode", &Canvas::scaleMode)
      .Field("scaleFactor", &Canvas::scaleFactor)
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

// The values for alpha, interactable and blocksRaycasts have counterparts in the GroupState that
// PaintTree and RaycastTree hand down from parent to child.
void CanvasGroup::Describe(TypeBuilder<CanvasGroup>& type) {
  type.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// Empty because the mask has no settings to list: it takes effect by being present and enabled on
// an object that has a UiRect, whose rectangle is the clip.
void RectMask::Describe(TypeBuilder<RectMask>&) {}

// Graphic is not registered by itself below; its fields reach UiImage and Label through
// Base<Graphic>. RaycastTree skips a graphic whose raycastTarget is off.
void Graphic::Describe(TypeBuilder<Graphic>& type) {
  type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

// The texture is not listed, so described data identifies a sprite by its name and carries the
// slicing values, but not the pixels.
void UiSprite::Describe(TypeBuilder<UiSprite>& type) {
  type.Field("name", &UiSprite::name)
      .Field("rect", &UiSprite::rect)
      .Field("border", &UiSprite::border)
      .Field("pixelsPerUnit", &UiSprite::pixelsPerUnit);
}

// The fill is offered twice: fillAmount as stored data, and SetFillAmount as a call for event
// lists.
void UiImage::Describe(TypeBuilder<UiImage>& type) {
  type.Base<Graphic>()
      .Field("sprite", &UiImage::sprite)
      .Field("type", &UiImage::type)
      .Field("fillAmount", &UiImage::fillAmount)
      .Field("fillOrigin", &UiImage::fillOrigin)
      .Operation("SetFillAmount", &UiImage::SetFillAmount);
}

// The data name "text" is bound to the member text_ directly. A member pointer runs no setter, so
// anything SetText does beyond storing the string is not triggered by the field itself.
void Label::Describe(TypeBuilder<Label>& type) {
  type.Base<Graphic>()
      .Field("text", &Label::text_)
      .Field("fontSize", &Label::fontSize)
      .Field("alignment", &Label::alignment)
      .Field("wrap", &Label::wrap)
      .Field("richText", &Label::richText)
      .Field("lineSpacing", &Label::lineSpacing)
      .Field("autoSize", &Label::autoSize)
      .Field("autoSizeMin", &Label::autoSizeMin)
      .Field("autoSizeMax", &Label::autoSizeMax)
      .Operation("SetText", &Label::SetText);
}

// Shared by Button, Toggle and InputField through Base<Selectable>, so a field added here appears
// on all three. Selectable has no registration of its own.
void Selectable::Describe(TypeBuilder<Selectable>& type) {
  type.Field("interactable", &Selectable::interactable)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("normalColor", &Selectable::normalColor)
      .Field("pressedColor", &Selectable::pressedColor)
      .Field("disabledColor", &Selectable::disabledColor);
}

// Here onClick is the list this button holds, while Click is what another widget's event list can
// call on it.
void Button::Describe(TypeBuilder<Button>& type) {
  type.Base<Selectable>().Field("onClick", &Button::onClick).Operation("Click", &Button::Click);
}

// The toggle's own graphic is a separate field from the inherited targetGraphic. As with Label's
// text, "isOn" binds straight to isOn_, and SetIsOn is the callable way in.
void Toggle::Describe(TypeBuilder<Toggle>& type) {
  type.Base<Selectable>()
      .Field("isOn", &Toggle::isOn_)
      .Field("graphic", &Toggle::graphic)
      .Field("onValueChanged", &Toggle::onValueChanged)
      .Operation("SetIsOn", &Toggle::SetIsOn);
}

// Adds to the Selectable fields. The text again has two ways in, the direct field and the SetText
// operation, while ActivateInputField lets an event list start editing.
void InputField::Describe(TypeBuilder<InputField>& type) {
  type.Base<Selectable>()
      .Field("text", &InputField::text_)
      .Field("textLabel", &InputField::textLabel)
      .Field("placeholder", &InputField::placeholder)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("caretColor", &InputField::caretColor)
      .Field("selectionColor", &InputField::selectionColor)
      .Field("caretBlinkRate", &InputField::caretBlinkRate)
      .Field("onValueChanged", &InputField::onValueChanged)
      .Field("onSubmit", &InputField::onSubmit)
      .Operation("SetText", &InputField::SetText)
      .Operation("ActivateInputField", &InputField::ActivateInputField);
}

void LayoutElement::Describe(TypeBuilder<LayoutElement>& type) {
  type.Field("ignoreLayout", &LayoutElement::ignoreLayout)
      .Field("minWidth", &LayoutElement::minWidth)
      .Field("minHeight", &LayoutElement::minHeight)
      .Field("preferredWidth", &LayoutElement::preferredWidth)
      .Field("preferredHeight", &LayoutElement::preferredHeight)
      .Field("flexibleWidth", &LayoutElement::flexibleWidth)
      .Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

// Described on its own so that each side has a name in data; it is registered as a type next to
// UiSprite, ahead of the components.
void Padding::Describe(TypeBuilder<Padding>& type) {
  type.Field("left", &Padding::left).Field("right", &Padding::right).Field("top", &Padding::top).Field(
      "bottom", &Padding::bottom);
}

// Holds the settings common to both layout directions. It is reached through the two classes below
// and is not registered itself.
void LayoutGroup::Describe(TypeBuilder<LayoutGroup>& type) {
  type.Field("padding", &LayoutGroup::padding)
      .Field("spacing", &LayoutGroup::spacing)
      .Field("childAlignment", &LayoutGroup::childAlignment)
      .Field("controlChildWidth", &LayoutGroup::controlChildWidth)
      .Field("controlChildHeight", &LayoutGroup::controlChildHeight)
      .Field("childForceExpandWidth", &LayoutGroup::childForceExpandWidth)
      .Field("childForceExpandHeight", &LayoutGroup::childForceExpandHeight);
}

// Neither direction adds fields, so a change to LayoutGroup's description affects both alike.
void VerticalLayout::Describe(TypeBuilder<VerticalLayout>& type) { type.Base<LayoutGroup>(); }
void HorizontalLayout::Describe(TypeBuilder<HorizontalLayout>& type) { type.Base<LayoutGroup>(); }

// Each axis has its own fit setting, so one can follow the content while the other stays
// unconstrained.
void ContentSizeFitter::Describe(TypeBuilder<ContentSizeFitter>& type) {
  type.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
      .Field("verticalFit", &ContentSizeFitter::verticalFit)
      .Operation("ForceRebuild", &ContentSizeFitter::ForceRebuild);
}

// The scroll position is offered as two operations, one for each axis, and not as fields, so it is
// not listed among the view's own data.
void ScrollView::Describe(TypeBuilder<ScrollView>& type) {
  type.Field("content", &ScrollView::content)
      .Field("viewport", &ScrollView::viewport)
      .Field("horizontal", &ScrollView::horizontal)
      .Field("vertical", &ScrollView::vertical)
      .Field("inertia", &ScrollView::inertia)
      .Field("decelerationRate", &ScrollView::decelerationRate)
      .Field("scrollSensitivity", &ScrollView::scrollSensitivity)
      .Operation("SetVerticalPosition", &ScrollView::SetVerticalPosition)
      .Operation("SetHorizontalPosition", &ScrollView::SetHorizontalPosition);
}

void EventSystem::Describe(TypeBuilder<EventSystem>& type) { type.Field("dragThreshold", &EventSystem::dragThreshold); }

// Must run before data refers to these names. Enums come first, then the value types UiSprite and
// Padding, then the components. Graphic, Selectable and LayoutGroup are absent on purpose of use:
// they serve as bases for the types listed.
void RegisterUiTypes() {
  RegisterEnum<CanvasScaleMode>("CanvasScaleMode", {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                                    {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
  // These tables are written by hand, so a new enumerator has no data name until a pair is added
  // here.
  RegisterEnum<ImageType>("ImageType",
                          {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled}});
  RegisterEnum<FillOrigin>("FillOrigin", {{"Left", FillOrigin::Left}, {"Right", FillOrigin::Right}});
  // Nine names, from three rows (Upper, Middle, Lower) and three columns (Left, Center, Right).
  RegisterEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                          {"UpperCenter", TextAnchor::UpperCenter},
                                          {"UpperRight", TextAnchor::UpperRight},
                                          {"MiddleLeft", TextAnchor::MiddleLeft},
                                          {"MiddleCenter", TextAnchor::MiddleCenter},
                                          {"MiddleRight", TextAnchor::MiddleRight},
                                          {"LowerLeft", TextAnchor::LowerLeft},
                                          {"LowerCenter", TextAnchor::LowerCenter},
                                          {"LowerRight", TextAnchor::LowerRight}});
  RegisterEnum<FitMode>("FitMode", {{"Unconstrained", FitMode::Unconstrained}, {"PreferredSize", FitMode::PreferredSize}});
  RegisterType<UiSprite>("UiSprite");
  RegisterType<Padding>("Padding");
  RegisterType<UiRect>("UiRect");
  RegisterType<Canvas>("Canvas");
  RegisterType<CanvasGroup>("CanvasGroup");
  RegisterType<RectMask>("RectMask");
  // The string is the name data uses for the type, so changing it breaks data that holds the old
  // one.
  RegisterType<UiImage>("UiImage");
  RegisterType<Label>("Label");
  RegisterType<Button>("Button");
  RegisterType<Toggle>("Toggle");
  RegisterType<InputField>("InputField");
  RegisterType<LayoutElement>("LayoutElement");
  RegisterType<VerticalLayout>("VerticalLayout");
  RegisterType<HorizontalLayout>("HorizontalLayout");
  RegisterType<ContentSizeFitter>("ContentSizeFitter");
  RegisterType<ScrollView>("ScrollView");
  RegisterType<EventSystem>("EventSystem");
}

}  // namespace engine
