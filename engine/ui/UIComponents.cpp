// Template registration of the UI components and the animator bindings of graphics.
#include "engine/ui/UIComponents.h"

#include "engine/render/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecyclingListView.h"
#include "engine/ui/Text.h"

namespace eng {

namespace {

// "colors": {"normal": ..., "highlighted": ..., "pressed": ..., "disabled": ...}, each optional.
bool ReadColorBlock(const nlohmann::json& value, ColorBlock& out, const FieldContext& ctx) {
    // A value that is not an object is refused before anything is written, so `out` keeps what it
    // held.
    if (!value.is_object())
        return ctx.Fail("expected an object of colours (normal, highlighted, pressed, disabled)");
    // One bad entry does not end the loop: the remaining keys are still read, and `ok` only
    // remembers that something failed. A false result can therefore leave `out` partly updated,
    // with the good entries already stored.
    bool ok = true;
    for (const auto& [key, colour] : value.items()) {
        // The copy's pointer is extended by this key, so a message names the exact entry; `ctx`
        // itself stays at the parent for the next key.
        FieldContext at = ctx;
        at.pointer = ctx.At(key);
        // Keys match exactly, so "Normal" with a capital yields nullptr and is reported as
        // unknown. A new state needs a branch here and its name in both messages.
        glm::vec4* slot = key == "normal"        ? &out.normal
                          : key == "highlighted" ? &out.highlighted
                          : key == "pressed"     ? &out.pressed
                          : key == "disabled"    ? &out.disabled
                                                 : nullptr;
        if (!slot) {
            // `Fail` stands to the left of `&&` so that it runs even when `ok` is already false.
            // With the operands swapped, short-circuiting would swallow the message of every bad
            // entry after the first.
            ok = at.Fail("unknown colour \"" + key +
                         "\" (normal, highlighted, pressed, disabled)") &&
                 ok;
            continue;
        }
        // The same operand order keeps the read from being skipped after an earlier failure. The
        // colour goes straight into its slot, so a key absent from the object leaves that member
        // at its previous value.
        ok = FieldTraits<glm::vec4>::Read(colour, *slot, at) && ok;
    }
    return ok;
}

}  // namespace

// Each binding is a track name with a function that applies a sampled value to a target. The value
// is a vec4 for both tracks, and a binding returns false when the target lacks the component it
// needs, having changed nothing.
void RegisterUIAnimationBindings() {
    // The lookup asks for the base Graphic, not for Image or Text, so one track serves whichever
    // kind of graphic the object carries. All four channels are passed on.
    AnimationBindings::Register("color", [](GameObject& target, const glm::vec4& value) {
        auto* graphic = target.GetComponent<Graphic>();
        if (!graphic) return false;
        graphic->SetColor(value);
        return true;
    });
    // Only x counts: a sampled value of (0.25, 0, 0, 1) sets the fill amount to 0.25, and y, z and
    // w are ignored. The lookup is for Image because the fill amount is set through it, so a
    // target with just a Text returns false.
    AnimationBindings::Register("fill", [](GameObject& target, const glm::vec4& value) {
        auto* image = target.GetComponent<Image>();
        if (!image) return false;
        image->SetFillAmount(value.x);
        return true;
    });
}

// Each chain ties a component to its Desc struct and each template key to a member of that struct.
// The strings are the template format: renaming a member leaves existing templates alone, while
// renaming a key stops them from matching. An optional third argument to `Field` supplies the
// reader, used here for enums and for the button's colour object.
void RegisterUIComponents(ComponentRegistry& registry) {
    // RectTransform is registered as a transform kind, not as an ordinary component, which is why
    // it alone uses this call and gives a second name, "rect_transform".
    registry
        .RegisterTransformKind<RectTransform, RectTransformDesc>("RectTransform", "rect_transform")
        .Field("anchorMin", &RectTransformDesc::anchorMin)
        .Field("anchorMax", &RectTransformDesc::anchorMax)
        .Field("pivot", &RectTransformDesc::pivot)
        .Field("anchoredPosition", &RectTransformDesc::anchoredPosition)
        .Field("sizeDelta", &RectTransformDesc::sizeDelta)
        .Field("z", &RectTransformDesc::z)
        .Field("rotation", &RectTransformDesc::rotation)
        .Field("scale", &RectTransformDesc::scale);

    // An EnumReader lists the spellings a template may use beside the values they stand for. A
    // value added to the enum cannot be named in a template until it gets a pair here.
    registry.Register<Canvas, CanvasDesc>("Canvas")
        .Field("renderMode", &CanvasDesc::renderMode,
               EnumReader<RenderMode>{{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                      {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                      {"WorldSpace", RenderMode::WorldSpace}})
        .Field("worldCamera", &CanvasDesc::worldCamera)
        .Field("planeDistance", &CanvasDesc::planeDistance)
        .Field("sortingOrder", &CanvasDesc::sortingOrder)
        .Field("overrideSorting", &CanvasDesc::overrideSorting);

    // Both `referenceResolution` and `scaleFactor` are registered whatever the mode; this table
    // does not tie either key to a `scaleMode`.
    registry.Register<CanvasScaler, CanvasScalerDesc>("CanvasScaler")
        .Field("scaleMode", &CanvasScalerDesc::scaleMode,
               EnumReader<ScaleMode>{{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                                     {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}})
        .Field("referenceResolution", &CanvasScalerDesc::referenceResolution)
        .Field("scaleFactor", &CanvasScalerDesc::scaleFactor);

    registry.Register<CanvasGroup, CanvasGroupDesc>("CanvasGroup")
        .Field("alpha", &CanvasGroupDesc::alpha)
        .Field("interactable", &CanvasGroupDesc::interactable)
        .Field("blocksRaycasts", &CanvasGroupDesc::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroupDesc::ignoreParentGroups);

    // BlockingObjects is nested in BaseGraphicRaycaster, hence the longer qualification; templates
    // see just the short names "None" and "ThreeD".
    registry.Register<GraphicRaycaster, GraphicRaycasterDesc>("GraphicRaycaster")
        .Field("ignoreReversedGraphics", &GraphicRaycasterDesc::ignoreReversedGraphics)
        .Field("blockingObjects", &GraphicRaycasterDesc::blockingObjects,
               EnumReader<BaseGraphicRaycaster::BlockingObjects>{
                   {"None", BaseGraphicRaycaster::BlockingObjects::None},
                   {"ThreeD", BaseGraphicRaycaster::BlockingObjects::ThreeD}});

    // No Desc type and no fields: a template can name a RectMask but has nothing to set on it.
    registry.Register<RectMask>("RectMask");

    // `color` and `raycastTarget` appear here and again under Text because each Desc has its own
    // chain. A new setting meant for both kinds of graphic has to be added in both places.
    registry.Register<Image, ImageDesc>("Image")
        .Field("color", &ImageDesc::color)
        .Field("raycastTarget", &ImageDesc::raycastTarget)
        .Field("sprite", &ImageDesc::sprite)
        // "type" names the component itself in a template.
        .Field("imageType", &ImageDesc::type,
               EnumReader<ImageType>{{"Simple", ImageType::Simple},
                                     {"Sliced", ImageType::Sliced},
                                     {"Filled", ImageType::Filled}})
        .Field("fillMethod", &ImageDesc::fillMethod,
               EnumReader<FillMethod>{{"Horizontal", FillMethod::Horizontal},
                                      {"Vertical", FillMethod::Vertical},
                                      {"Radial360", FillMethod::Radial360}})
        .Field("fillOrigin", &ImageDesc::fillOrigin,
               EnumReader<FillOrigin>{{"Left", FillOrigin::Left},
                                      {"Right", FillOrigin::Right},
                                      {"Bottom", FillOrigin::Bottom},
                                      {"Top", FillOrigin::Top}})
        .Field("fillAmount", &ImageDesc::fillAmount)
        .Field("fillClockwise", &ImageDesc::fillClockwise)
        .Field("fillCenter", &ImageDesc::fillCenter);

    // The two overflow keys use different enums that share the spelling "Overflow", so each needs
    // its own reader. Their other choices differ: "Wrap" belongs to the horizontal key and
    // "Truncate" to the vertical one. Alignment names put the vertical part first, as in
    // "LowerLeft".
    registry.Register<Text, TextDesc>("Text")
        .Field("color", &TextDesc::color)
        .Field("raycastTarget", &TextDesc::raycastTarget)
        .Field("text", &TextDesc::text)
        .Field("font", &TextDesc::font)
        .Field("fontSize", &TextDesc::fontSize)
        .Field("lineSpacing", &TextDesc::lineSpacing)
        .Field("alignment", &TextDesc::alignment,
               EnumReader<TextAnchor>{{"UpperLeft", TextAnchor::UpperLeft},
                                      {"UpperCenter", TextAnchor::UpperCenter},
                                      {"UpperRight", TextAnchor::UpperRight},
                                      {"MiddleLeft", TextAnchor::MiddleLeft},
                                      {"MiddleCenter", TextAnchor::MiddleCenter},
                                      {"MiddleRight", TextAnchor::MiddleRight},
                                      {"LowerLeft", TextAnchor::LowerLeft},
                                      {"LowerCenter", TextAnchor::LowerCenter},
                                      {"LowerRight", TextAnchor::LowerRight}})
        .Field("horizontalOverflow", &TextDesc::horizontalOverflow,
               EnumReader<HorizontalWrapMode>{{"Wrap", HorizontalWrapMode::Wrap},
                                              {"Overflow", HorizontalWrapMode::Overflow}})
        .Field("verticalOverflow", &TextDesc::verticalOverflow,
               EnumReader<VerticalWrapMode>{{"Truncate", VerticalWrapMode::Truncate},
                                            {"Overflow", VerticalWrapMode::Overflow}})
        .Field("outlineColor", &TextDesc::outlineColor)
        .Field("outlineWidth", &TextDesc::outlineWidth)
        .Field("shadowColor", &TextDesc::shadowColor)
        .Field("shadowOffset", &TextDesc::shadowOffset);

    // `colors` is a nested object, so it takes ReadColorBlock as its reader. A template giving
    // only "pressed" replaces that one colour, and the other states keep the values already in the
    // ButtonDesc.
    registry.Register<Button, ButtonDesc>("Button")
        .Field("interactable", &ButtonDesc::interactable)
        .Field("targetGraphic", &ButtonDesc::targetGraphic)
        .Field("transition", &ButtonDesc::transition,
               EnumReader<ButtonTransition>{{"None", ButtonTransition::None},
                                            {"ColorTint", ButtonTransition::ColorTint}})
        .Field("colors", &ButtonDesc::colors, ReadColorBlock);

    // One reader is shared by the two scrolling components below, so their `movementType` keys
    // accept the same names and cannot drift apart.
    const EnumReader<MovementType> movement{{"Unrestricted", MovementType::Unrestricted},
                                            {"Clamped", MovementType::Clamped}};
    registry.Register<ScrollRect, ScrollRectDesc>("ScrollRect")
        .Field("content", &ScrollRectDesc::content)
        .Field("viewport", &ScrollRectDesc::viewport)
        .Field("horizontal", &ScrollRectDesc::horizontal)
        .Field("vertical", &ScrollRectDesc::vertical)
        .Field("movementType", &ScrollRectDesc::movementType, movement)
        .Field("inertia", &ScrollRectDesc::inertia)
        .Field("decelerationRate", &ScrollRectDesc::decelerationRate);

    // The scrolling keys repeat those of ScrollRect because RecyclingListDesc is a separate
    // struct; a change to a shared key must be made in both chains. There is no `horizontal` or
    // `vertical` key here, and the keys from `rowTemplate` on describe the rows.
    registry.Register<RecyclingListView, RecyclingListDesc>("RecyclingListView")
        .Field("content", &RecyclingListDesc::content)
        .Field("viewport", &RecyclingListDesc::viewport)
        .Field("movementType", &RecyclingListDesc::movementType, movement)
        .Field("inertia", &RecyclingListDesc::inertia)
        .Field("decelerationRate", &RecyclingListDesc::decelerationRate)
        .Field("rowTemplate", &RecyclingListDesc::rowTemplate)
        .Field("rowHeight", &RecyclingListDesc::rowHeight)
        .Field("spacing", &RecyclingListDesc::spacing)
        .Field("paddingTop", &RecyclingListDesc::paddingTop)
        .Field("paddingBottom", &RecyclingListDesc::paddingBottom);

    // The bindings go through static calls to AnimationBindings and not into `registry`, so
    // filling a second registry registers the same two tracks again.
    RegisterUIAnimationBindings();
}

}  // namespace eng
