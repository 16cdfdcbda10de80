// The UI demo scene, built from the widgets with a soft rounded look and DejaVu text.
#include "engine/ui/demo/ui_demo.h"

#include <string>

#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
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
namespace {

// Builds a settings panel in code and wires its widgets together. Small helpers make an object
// with a UiRect, then add an image, a label or a layout height, and BuildUiDemo assembles the tree
// from them in drawing order. A vertical stack places the panel's rows, while anchors place what
// lies inside most rows. Handlers added at the end carry changes from the button, toggle and field
// to the bar and the status line.
const Color kBackdrop = Color::FromBytes(0x26, 0x33, 0x40);
const Color kPanel = Color::FromBytes(0xF6, 0xF3, 0xEC);
const Color kInk = Color::FromBytes(0x2D, 0x3A, 0x45);
const Color kMuted = Color::FromBytes(0x7D, 0x88, 0x92);
const Color kWell = Color::FromBytes(0xE6, 0xE1, 0xD6);
const Color kGreen = Color::FromBytes(0x4F, 0xB0, 0x6D);
const Color kOrange = Color::FromBytes(0xF0, 0x9A, 0x45);

SceneObject* Child(World& world, SceneObject* parent, const char* name) {
  SceneObject* o = world.CreateObject(name, parent);
  // Callers use GetComponent<UiRect>() on the result without a null test, so the rect has to exist
  // from here on.
  EnsureRect(*o);
  return o;
}

UiImage* AddImage(SceneObject* o, const char* sprite, Color color, ImageType type = ImageType::Sliced) {
  auto* image = o->AddComponent<UiImage>();
  image->sprite.name = sprite;
  image->color = color;
  image->type = type;
  return image;
}

Label* AddLabel(SceneObject* o, std::string text, float size, Color color, TextAnchor alignment) {
  auto* label = o->AddComponent<Label>();
  label->SetText(std::move(text));
  label->fontSize = size;
  label->color = color;
  label->alignment = alignment;
  // Text does not stop the pointer, so a press on a caption reaches the image behind it, such as
  // the button's.
  label->raycastTarget = false;
  return label;
}

// A row of the panel's stack, asking the stack for a fixed height.
SceneObject* Row(World& world, SceneObject* parent, const char* name, float height, float flexible = -1) {
  SceneObject* o = Child(world, parent, name);
  auto* element = o->AddComponent<LayoutElement>();
  // The panel's stack controls child heights, so a row's size comes from this element and not from
  // its rect.
  element->preferredHeight = height;
  element->flexibleHeight = flexible;
  return o;
}

Label* Caption(World& world, SceneObject* parent, const char* name, std::string text) {
  return AddLabel(Row(world, parent, name, 44), std::move(text), 32, kMuted, TextAnchor::LowerLeft);
}

}  // namespace

SceneObject* BuildUiDemo(World& world, Scene* scene) {
  // Both roots go through this, so a given scene receives the event system as well as the canvas.
  const auto makeRoot = [&](const char* name) {
    return scene ? world.CreateObjectIn(*scene, name) : world.CreateObject(name);
  };
  // The event system has its own root object, so it can be deactivated to stop input while the
  // canvas stays visible.
  SceneObject* events = makeRoot("EventSystem");
  events->AddComponent<EventSystem>();

  SceneObject* root = makeRoot("UiDemo");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->referenceResolution = {1080, 1920};
  canvas->matchWidthOrHeight = 0.5f;

  SceneObject* backdrop = Child(world, root, "Backdrop");
  backdrop->GetComponent<UiRect>()->Stretch();
  // The backdrop lets the pointer through: a touch beside the panel does not count as being over
  // the UI.
  AddImage(backdrop, "white", kBackdrop, ImageType::Simple)->raycastTarget = false;

  SceneObject* shadow = Child(world, root, "Shadow");
  // These insets are 30 units smaller than the panel's, so the shadow shows 30 units past each
  // edge before the shift below. It is made before the panel because later siblings draw on top.
  shadow->GetComponent<UiRect>()->Stretch(50, 120, 50, 120);
  shadow->GetComponent<UiRect>()->anchoredPosition += Vector2{0, -14};
  AddImage(shadow, "shadow", Color(0.05f, 0.08f, 0.1f, 0.7f))->raycastTarget = false;

  SceneObject* panel = Child(world, root, "Panel");
  panel->GetComponent<UiRect>()->Stretch(80, 150, 80, 150);
  AddImage(panel, "rounded", kPanel);
  auto* stack = panel->AddComponent<VerticalLayout>();
  stack->padding = {64, 64, 64, 64};
  stack->spacing = 22;
  // The stack sets both sizes of its rows. With forced expansion off, spare height is left to rows
  // that ask for it through flexibleHeight.
  stack->controlChildWidth = stack->controlChildHeight = true;
  stack->childForceExpandHeight = false;

  AddLabel(Row(world, panel, "Title", 84), "<b>Colony settings</b>", 64, kInk, TextAnchor::MiddleLeft);
  // The colour tag repeats kGreen in hex, so a change to that constant has to be made here too.
  Label* status = AddLabel(Row(world, panel, "Status", 48), "Tap <color=#4FB06D><b>Grow</b></color> to fill the bar",
                           34, kMuted, TextAnchor::MiddleLeft);

  // The button fills the bar below.
  SceneObject* growRow = Row(world, panel, "Grow", 116);
  auto* grow = growRow->AddComponent<Button>();
  AddImage(growRow, "rounded", kGreen);
  SceneObject* growText = Child(world, growRow, "Label");
  growText->GetComponent<UiRect>()->Stretch();
  AddLabel(growText, "<b>Grow the colony</b>", 42, Color::White(), TextAnchor::MiddleCenter);

  Caption(world, panel, "GrowthCaption", "Growth");
  SceneObject* bar = Row(world, panel, "Bar", 64);
  AddImage(bar, "rounded", kWell)->sprite.pixelsPerUnit = 1.6f;
  SceneObject* fillObject = Child(world, bar, "Fill");
  fillObject->GetComponent<UiRect>()->Stretch(6, 6, 6, 6);
  UiImage* fill = AddImage(fillObject, "rounded", kOrange, ImageType::Filled);
  fill->sprite.pixelsPerUnit = 1.6f;
  // The starting amount and the "60%" label below are set separately and must agree until the
  // first click rewrites both.
  fill->fillAmount = 0.6f;
  fill->raycastTarget = false;
  SceneObject* fillText = Child(world, bar, "Value");
  fillText->GetComponent<UiRect>()->Stretch(0, 0, 24, 0);
  Label* fillValue = AddLabel(fillText, "60%", 32, kInk, TextAnchor::MiddleRight);

  // The toggle: a box with a tick, and its label.
  SceneObject* toggleRow = Row(world, panel, "Haptics", 80);
  auto* toggle = toggleRow->AddComponent<Toggle>();
  SceneObject* box = Child(world, toggleRow, "Box");
  box->GetComponent<UiRect>()->Place({0, 0.5f}, {0, 0.5f}, {0, 0}, {72, 72});
  UiImage* boxImage = AddImage(box, "rounded_small", kWell);
  boxImage->sprite.pixelsPerUnit = 0.6f;
  // The row has no graphic of its own. A press lands on the box image, and the search for a
  // handler climbs from there to the Toggle on the row.
  toggle->targetGraphic = boxImage;
  SceneObject* check = Child(world, box, "Check");
  check->GetComponent<UiRect>()->Stretch(8, 8, 8, 8);
  UiImage* tick = AddImage(check, "check", kGreen, ImageType::Simple);
  tick->raycastTarget = false;
  toggle->graphic = tick;
  SceneObject* toggleText = Child(world, toggleRow, "Label");
  // The box is 72 units wide at the row's left edge, so an inset of 100 leaves a gap of 28 before
  // the text.
  toggleText->GetComponent<UiRect>()->Stretch(100, 0, 0, 0);
  AddLabel(toggleText, "Haptic pulses", 38, kInk, TextAnchor::MiddleLeft);

  // The input field.
  Caption(world, panel, "NameCaption", "Colony name");
  SceneObject* fieldRow = Row(world, panel, "Name", 96);
  auto* field = fieldRow->AddComponent<InputField>();
  UiImage* fieldImage = AddImage(fieldRow, "rounded_small", Color::White());
  fieldImage->sprite.pixelsPerUnit = 0.6f;
  field->targetGraphic = fieldImage;
  field->pressedColor = Color(0.92f, 0.95f, 1.0f, 1);
  SceneObject* fieldText = Child(world, fieldRow, "Text");
  fieldText->GetComponent<UiRect>()->Stretch(28, 0, 28, 0);
  // The mask sits on the text's parent, so a name longer than the field is clipped at the insets
  // and does not run over the border.
  fieldText->AddComponent<RectMask>();
  field->textLabel = AddLabel(fieldText, "", 38, kInk, TextAnchor::MiddleLeft);
  SceneObject* hint = Child(world, fieldRow, "Placeholder");
  hint->GetComponent<UiRect>()->Stretch(28, 0, 28, 0);
  field->placeholder = AddLabel(hint, "Type a name and press Return", 38, Color::FromBytes(0xB0, 0xB6, 0xBC),
                                TextAnchor::MiddleLeft);
  field->characterLimit = 24;
  // Sets the first name without raising the field's change events.
  field->SetTextWithoutNotify("Myco");

  // The scrolling list of cells.
  Caption(world, panel, "CellsCaption", "Cells");
  // The only row with a flexible height, so it takes what the others leave. On a 1080x1920 canvas
  // the panel is 1620 high; the rows ask for 920, the gaps for 198 and the padding for 128, which
  // leaves 374 more for this list.
  SceneObject* list = Row(world, panel, "Cells", 300, 1);
  AddImage(list, "rounded_small", kWell)->sprite.pixelsPerUnit = 0.6f;
  auto* scroll = list->AddComponent<ScrollView>();
  list->AddComponent<RectMask>();
  SceneObject* content = Child(world, list, "Content");
  UiRect* contentRect = content->GetComponent<UiRect>();
  // Anchored along the list's top edge with the pivot at the top, the content keeps the list's
  // width and grows downwards as its height changes.
  contentRect->anchorMin = {0, 1};
  contentRect->anchorMax = {1, 1};
  contentRect->pivot = {0.5f, 1};
  contentRect->sizeDelta = {0, 0};
  auto* rows = content->AddComponent<VerticalLayout>();
  rows->padding = {16, 16, 16, 16};
  rows->spacing = 10;
  rows->controlChildWidth = rows->controlChildHeight = true;
  rows->childForceExpandHeight = false;
  // The fitter takes the height from the rows: 24 cells of 76, 23 gaps of 10 and 32 of padding
  // make 2086 units, more than the list shows, so there is something to scroll.
  content->AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  scroll->content = contentRect;
  for (int i = 1; i <= 24; ++i) {
    SceneObject* item = Row(world, content, "Cell", 76);
    AddImage(item, "rounded_small", i % 2 ? Color::White() : Color::FromBytes(0xFB, 0xF9, 0xF4))
        ->sprite.pixelsPerUnit = 0.8f;
    SceneObject* text = Child(world, item, "Label");
    text->GetComponent<UiRect>()->Stretch(28, 0, 28, 0);
    // Gives varied but repeatable sizes from 8 to 24: cell 1 gets 8 + 37 % 17 = 11 and cell 2 gets
    // 8 + 74 % 17 = 14.
    const int size = 8 + (i * 37) % 17;
    // The two escaped bytes are the micro sign in UTF-8. The grey in the tag repeats kMuted.
    AddLabel(text, "Cell " + std::to_string(i) + "   <color=#7D8892>" + std::to_string(size) + " \xC2\xB5m</color>",
             34, kInk, TextAnchor::MiddleLeft);
  }

  // Behaviour: code handlers on the widgets' event lists.
  Handle<UiImage> fillHandle(fill);
  // The handlers capture handles, not raw pointers, so each can test whether its widget still
  // exists when it runs.
  Handle<Label> valueHandle(fillValue), statusHandle(status);
  Handle<Toggle> toggleHandle(toggle);
  Handle<InputField> fieldHandle(field);
  grow->onClick.AddHandler([fillHandle, valueHandle, statusHandle] {
    if (!fillHandle || !valueHandle) return;
    float amount = fillHandle->fillAmount + 0.1f;
    // From 0.6 the clicks give 0.7, 0.8, 0.9 and 1.0, then 1.1 wraps to 0. The limit lies above 1
    // so that a sum rounded slightly over 1 still counts as full.
    if (amount > 1.05f) amount = 0;
    fillHandle->SetFillAmount(amount);
    // Adding 0.5 rounds to the nearest percent; plain truncation could show 69% for a value just
    // under 0.7.
    valueHandle->SetText(std::to_string(int(fillHandle->fillAmount * 100 + 0.5f)) + "%");
    if (statusHandle) statusHandle->SetText(amount >= 1 ? "The colony is fully grown" : "Growing...");
  });
  toggle->onValueChanged.AddHandler([toggleHandle, statusHandle] {
    if (toggleHandle && statusHandle)
      statusHandle->SetText(toggleHandle->IsOn() ? "Haptic pulses on" : "Haptic pulses off");
  });
  field->onSubmit.AddHandler([fieldHandle, statusHandle] {
    if (fieldHandle && statusHandle) statusHandle->SetText("Colony named <b>" + fieldHandle->Text() + "</b>");
  });
  return root;
}

bool BuildUiDemoScene(World& world, Scene& scene, std::string&) {
  BuildUiDemo(world, &scene);
  // Building reports no errors, so the error string stays untouched.
  return true;
}

}  // namespace engine
