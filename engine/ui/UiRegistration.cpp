// Content fields of the UI widgets.
#include "engine/camera/Camera.h"
#include "engine/content/TypeRegistry.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/PhysicsRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUiTypes.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Engine
{
// Pairs each enumerator with the text that stands for it. The enum descriptions share the name
// Describe and differ in the type given to EnumBuilder, so overload resolution picks the right
// table.
void Describe(EnumBuilder<CanvasRenderMode>& type)
{
    type.Name("CanvasRenderMode")
        .Value("ScreenSpace", CanvasRenderMode::ScreenSpace)
        .Value("WorldSpace", CanvasRenderMode::WorldSpace);
}

void Describe(EnumBuilder<ImageType>& type)
{
    type.Name("ImageType")
        .Value("Simple", ImageType::Simple)
        .Value("Sliced", ImageType::Sliced)
        .Value("Filled", ImageType::Filled);
}

void Describe(EnumBuilder<FillMethod>& type)
{
    type.Name("FillMethod")
        .Value("Horizontal", FillMethod::Horizontal)
        .Value("Vertical", FillMethod::Vertical)
        .Value("Radial360", FillMethod::Radial360);
}

void Describe(EnumBuilder<TextAlignment>& type)
{
    // Nothing ties these strings to the enum: a value added to TextAlignment in Text.h compiles
    // without a line here and then has no name in this table. The nine lines match the nine
    // enumerators, UpperLeft to LowerRight.
    type.Name("TextAlignment")
        .Value("UpperLeft", TextAlignment::UpperLeft)
        .Value("UpperCenter", TextAlignment::UpperCenter)
        .Value("UpperRight", TextAlignment::UpperRight)
        .Value("MiddleLeft", TextAlignment::MiddleLeft)
        .Value("MiddleCenter", TextAlignment::MiddleCenter)
        .Value("MiddleRight", TextAlignment::MiddleRight)
        .Value("LowerLeft", TextAlignment::LowerLeft)
        .Value("LowerCenter", TextAlignment::LowerCenter)
        .Value("LowerRight", TextAlignment::LowerRight);
}

void RectTransform::Describe(TypeBuilder<RectTransform>& type)
{
    type.Name("RectTransform")
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

void Canvas::Describe(TypeBuilder<Canvas>& type)
{
    type.Name("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("planeDistance", &Canvas::planeDistance);
}

// Holds the fields that Image and Text share. Both take them in through Base<Graphic>(), so a
// field added here reaches both of them, while Graphic itself gets no Register call in
// RegisterUiTypes.
void Graphic::Describe(TypeBuilder<Graphic>& type)
{
    type.Name("Graphic").Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Image::Describe(TypeBuilder<Image>& type)
{
    // The key fillAmount points at the member _fillAmount, so a key and its member may be spelled
    // differently. When a member is renamed, change the pointer and keep the string, since content
    // uses the string.
    type.Name("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect)
        .Field("fillAmount", &Image::_fillAmount);
}

void Text::Describe(TypeBuilder<Text>& type)
{
    // The Text constructor turns raycastTarget off, so a label starts out ignoring raycasts. The
    // field stays reachable through the Graphic base for a label that should take them.
    type.Name("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("bold", &Text::bold)
        .Field("bestFit", &Text::bestFit);
}

void Button::Describe(TypeBuilder<Button>& type)
{
    type.Name("Button").Field("interactable", &Button::interactable);
}

void Toggle::Describe(TypeBuilder<Toggle>& type)
{
    // isOn is bound to the private _isOn, which compiles because Describe is a member of Toggle. A
    // pointer to data involves no call to SetIsOn, and onValueChanged is not among the fields.
    // _isOn starts as true.
    type.Name("Toggle")
        .Field("interactable", &Toggle::interactable)
        .Field("graphic", &Toggle::graphic)
        .Field("isOn", &Toggle::_isOn);
}

void AlphaGroup::Describe(TypeBuilder<AlphaGroup>& type)
{
    type.Name("AlphaGroup")
        .Field("alpha", &AlphaGroup::alpha)
        .Field("interactable", &AlphaGroup::interactable)
        .Field("blocksRaycasts", &AlphaGroup::blocksRaycasts);
}

void SafeArea::Describe(TypeBuilder<SafeArea>& type)
{
    // There are no settings to fill in, but the type still needs its name.
    type.Name("SafeArea");
}

void EventSystem::Describe(TypeBuilder<EventSystem>& type)
{
    type.Name("EventSystem");
}

void PhysicsRaycaster::Describe(TypeBuilder<PhysicsRaycaster>& type)
{
    type.Name("PhysicsRaycaster")
        .Field("eventCamera", &PhysicsRaycaster::eventCamera)
        .Field("maxDistance", &PhysicsRaycaster::maxDistance);
}

void RegisterUiTypes(TypeRegistry& registry)
{
    // Describing a type does not register it: a new widget needs its Describe and also a line in
    // this list.
    registry.Register<RectTransform>();
    registry.Register<Canvas>();
    registry.Register<Image>();
    registry.Register<Text>();
    registry.Register<Button>();
    registry.Register<Toggle>();
    registry.Register<GridLayout>();
    registry.Register<AlphaGroup>();
    registry.Register<SafeArea>();
    registry.Register<EventSystem>();
    registry.Register<PhysicsRaycaster>();
}
} // namespace Engine
