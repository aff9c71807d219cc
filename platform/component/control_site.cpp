// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/component/control_site.h"

#include <cmath>
#include <utility>

#include "platform/ui/dispatch.h"

namespace platform {

using com::Status;
using com::StatusCode;
using com::Variant;

// The container side that the control calls: the parts, events, notifications
// and the ambient font all lead back to the site.
class ControlSite::Host final : public com::ControlHost {
  public:
    // The site owns this object through host_, so the reference it keeps cannot outlive the site.
    explicit Host(ControlSite& site) : site_(site) {}

    com::ControlSurface& surface() override { return site_.surface_; }
    com::ShapePart& shape() override { return site_.circle_; }
    com::LabelPart& label() override { return site_.label_; }
    void raiseEvent(int eventNumber) override { site_.raised(eventNumber); }
    // With no handler the change is accepted. A handler's failing Status goes back to the control
    // that reported the change.
    Status propertyChanged(std::string_view name) override {
        return site_.onPropertyChanged ? site_.onPropertyChanged(name) : Status::success();
    }
    // Builds a new object on each call from the site's ambient value. A control that changes the
    // font it gets alters neither the site's ambient font nor what other calls return.
    com::FontRef ambientFont() override { return std::make_shared<com::FontObject>(site_.ambientFont_); }

  private:
    ControlSite& site_;
};

namespace {

com::ControlDesign designOf(com::ObjectPtr& instance) {
    // Falls back to a default design when there is no instance or the instance is not a visual
    // control.
    com::ComponentControl* control = instance != nullptr ? instance->control() : nullptr;
    return control != nullptr ? control->design() : com::ControlDesign{};
}

// Twips to the container's extent unit, 0.01 mm, and back.
std::int32_t toExtent(Twips t) {
    // 1440 twips and 2540 hundredths of a millimetre each make an inch, so 1440 twips give 2540.
    // 100 twips give 176, and 176 comes back as 100 (99.78 rounded).
    return static_cast<std::int32_t>(std::lround(t * 2540.0 / 1440.0));
}
Twips fromExtent(std::int32_t e) {
    return static_cast<Twips>(std::lround(e * 1440.0 / 2540.0));
}

Status notAttached() {
    return Status::error(StatusCode::NotAttached, "the site holds no control");
}

}  // namespace

com::Result<std::unique_ptr<ControlSite>> ControlSite::create(com::ComponentRuntime& runtime,
                                                         const com::Guid& classId, std::string name,
                                                         int index, TwipsRect rect) {
    // A failed creation returns the runtime's own status; a non-visual class is refused and its
    // instance released.
    com::Result<com::ObjectPtr> instance = runtime.createInstance(classId);
    if (!instance.ok()) {
        return instance.status();
    }
    if ((*instance)->control() == nullptr) {
        return Status::error(
            StatusCode::ClassNotAvailable,
            "Class " + classId.toString() + " is not a visual control, so it cannot sit on a window.");
    }
    return std::make_unique<ControlSite>(std::move(name), index, rect, std::move(*instance));
}

ControlSite::ControlSite(std::string name, int index, TwipsRect rect, com::ObjectPtr instance)
    : ControlSite(std::move(name), index, rect, std::move(instance), designOf(instance)) {}

ControlSite::ControlSite(std::string name, int index, TwipsRect rect, com::ObjectPtr&& instance,
                         const com::ControlDesign& design)
    : Control(ControlKind::ControlSite, std::move(name), rect),
      host_(std::make_unique<Host>(*this)),
      surface_(design.surface),
      circle_(design.shape),
      label_(design.label),
      instance_(std::move(instance)) {
    setIndex(index);
    // The enabled state starts from the surface. After that, every change to the surface, shape or
    // label comes back as changed(). A refresh is drawn through the peer when there is one,
    // otherwise it is marked as a change.
    control_ = instance_ != nullptr ? instance_->control() : nullptr;
    surface_.resize(rect.width, rect.height);
    Control::setEnabled(surface_.enabled());
    surface_.onChange = [this] { changed(); };
    surface_.onEnabledChange = [this](bool enabled) { Control::setEnabled(enabled); };
    surface_.onRefresh = [this] {
        if (sitePeer_ != nullptr) {
            sitePeer_->refreshNow();
        } else {
            changed();
        }
    };
    circle_.onChange = [this] { changed(); };
    label_.onChange = [this] { changed(); };
    if (control_ != nullptr) {
        // Attaching comes last so that the control sees parts, callbacks and host already in
        // place.
        control_->attach(host_.get());
    }
}

ControlSite::~ControlSite() {
    // The peer is told first, while the site is still whole. The control is then detached before
    // the instance is released, so it never calls back into parts being destroyed.
    if (sitePeer_ != nullptr) {
        sitePeer_->siteDestroyed();
    }
    // The instance goes first, while the parts it was given still exist.
    if (control_ != nullptr) {
        control_->attach(nullptr);
    }
    control_ = nullptr;
    instance_.reset();
}

void ControlSite::attachSitePeer(ControlSitePeer* peer) {
    // The peer is kept for refreshes and the destruction notice, and is also handed to the Control
    // base.
    sitePeer_ = peer;
    attachPeer(peer);
}

void ControlSite::sizeSurface() {
    // Resizes the surface to the current extent and then tells the control, so the control reads
    // the new size.
    surface_.resize(width(), height());
    if (control_ != nullptr) {
        control_->surfaceResized();
    }
}

void ControlSite::initNew() {
    if (control_ != nullptr) {
        control_->initProperties();
    }
    // Setting live_ before sizing is what makes later moves go through sizeSurface and notify the
    // control.
    live_ = true;
    sizeSurface();
}

Status ControlSite::load(com::PropertyBag& bag) {
    if (control_ == nullptr) {
        return notAttached();
    }
    const com::Result<Variant> extentX = bag.read("_extentx", Variant());
    const com::Result<Variant> extentY = bag.read("_extenty", Variant());
    // The extent is applied only when both values are present and convertible; otherwise the
    // current size stays. Failures reading it are not reported.
    if (extentX.ok() && extentY.ok() && !extentX->isEmpty() && !extentY->isEmpty()) {
        const auto x = extentX->toInt32();
        const auto y = extentY->toInt32();
        if (x.ok() && y.ok()) {
            Control::move({left(), top(), fromExtent(*x), fromExtent(*y)});
        }
    }
    const Status read = control_->readProperties(bag);
    live_ = true;
    sizeSurface();
    // The site becomes live and sized even if reading the control's properties failed, and that
    // failure is what load returns.
    return read;
}

Status ControlSite::save(com::PropertyBag& bag) {
    if (control_ == nullptr) {
        return notAttached();
    }
    // The extent is always stored: there is no default to leave it out for.
    if (Status s = bag.write("_extentx", Variant(toExtent(width())), Variant()); !s.ok()) {
        // A failed write of either extent stops the save before any of the control's properties
        // are written.
        return s;
    }
    if (Status s = bag.write("_extenty", Variant(toExtent(height())), Variant()); !s.ok()) {
        return s;
    }
    return control_->writeProperties(bag);
}

void ControlSite::setEnabled(bool enabled) {
    if (control_ == nullptr) {
        Control::setEnabled(enabled);
        return;
    }
    // The control sets its surface's state, which comes back to Control.
    // A refused change notification leaves the value applied; nothing to undo.
    (void)dispatch().putProperty(com::kDispidEnabled, Variant(Bool16::of(enabled)));
}

void ControlSite::setVisible(bool visible) {
    const bool wasVisible = this->visible();
    Control::setVisible(visible);
    // The control hears only about the change from shown to hidden, not about showing or repeated
    // hiding.
    if (wasVisible && !visible && control_ != nullptr) {
        control_->surfaceHidden();
    }
}

void ControlSite::move(TwipsRect rect) {
    // A move that only changes position does nothing more. A resize notifies the control only once
    // the site is live; before that, only the surface is resized.
    const bool resized = rect.width != width() || rect.height != height();
    Control::move(rect);
    if (resized && live_) {
        sizeSurface();
    } else if (resized) {
        surface_.resize(rect.width, rect.height);
    }
}

std::vector<com::Guid> ControlSite::propertyPages() const {
    return control_ != nullptr ? control_->propertyPages() : std::vector<com::Guid>{};
}

com::Result<Variant> ControlSite::getProperty(com::DispatchId id) {
    if (control_ == nullptr) {
        // Every property and method call returns the same NotAttached status when the site holds
        // no control.
        return notAttached();
    }
    return dispatch().getProperty(id);
}

Status ControlSite::setProperty(com::DispatchId id, const Variant& value) {
    if (control_ == nullptr) {
        return notAttached();
    }
    return dispatch().putProperty(id, value);
}

Status ControlSite::setPropertyRef(com::DispatchId id, const Variant& value) {
    if (control_ == nullptr) {
        return notAttached();
    }
    return dispatch().putPropertyRef(id, value);
}

com::Result<Variant> ControlSite::invoke(com::DispatchId id, const std::vector<Variant>& arguments) {
    if (control_ == nullptr) {
        return notAttached();
    }
    return dispatch().invokeMethod(id, arguments);
}

void ControlSite::raised(int eventNumber) {
    // onEvent sees every event; the click event additionally goes to onClick.
    if (onEvent) {
        onEvent(eventNumber);
    }
    if (eventNumber == com::kEventClick && onClick) {
        onClick();
    }
}

void ControlSite::clickAt(Twips x, Twips y) {
    // Clicks are ignored without a control, on an unusable site or a disabled surface, and outside
    // the label's box.
    if (control_ == nullptr || !effectivelyUsable() || !surface_.enabled()) {
        return;
    }
    if (!label_.box().contains(x, y)) {
        return;
    }
    dispatchEvent([this] { control_->labelClicked(); });
}

std::string ControlSite::toolTipAt(Twips x, Twips y) const {
    // The label's own tooltip wins only inside its box and when it is not empty; otherwise the
    // site's tooltip is used.
    if (label_.box().contains(x, y)) {
        std::string own = label_.toolTip();
        if (!own.empty()) {
            return own;
        }
    }
    return toolTip();
}

// --- Typed shortcuts. The ids are the round button's, fixed by its library.

namespace {
constexpr com::DispatchId kCaption = 0x68030009;
constexpr com::DispatchId kFillColor = 0x68030008;
constexpr com::DispatchId kFontSize = 0x68030006;
constexpr com::DispatchId kSelected = 0x68030003;
constexpr com::DispatchId kTeamAWon = 0x68030002;
constexpr com::DispatchId kTeamBWon = 0x68030001;
constexpr com::DispatchId kSpare = 0x68030000;
}  // namespace

std::string ControlSite::caption() {
    const auto v = getProperty(kCaption);
    // A failed get and an empty caption both give the empty text; callers cannot tell them apart.
    return v.ok() ? v->toText().valueOr({}) : std::string();
}

Status ControlSite::setCaption(const std::string& text) {
    return setProperty(kCaption, Variant(text));
}

Color ControlSite::fillColor() {
    const auto v = getProperty(kFillColor);
    // A failure gives colour 0, which is indistinguishable from a real colour 0.
    return v.ok() ? v->toColor().valueOr(0) : 0;
}

Status ControlSite::setFillColor(Color color) {
    return setProperty(kFillColor, Variant::color(color));
}

float ControlSite::fontSize() {
    const auto v = getProperty(kFontSize);
    return v.ok() ? v->toSingle().valueOr(0.0f) : 0.0f;
}

Status ControlSite::setFontSize(float points) {
    return setProperty(kFontSize, Variant(points));
}

namespace {
bool truthOf(const com::Result<Variant>& v) {
    // A failed get, or a value that will not convert to a truth value, counts as false.
    return v.ok() && v->toBool().valueOr(kFalse).isTrue();
}
}  // namespace

bool ControlSite::selected() {
    return truthOf(getProperty(kSelected));
}
Status ControlSite::setSelected(bool value) {
    return setProperty(kSelected, Variant(Bool16::of(value)));
}
bool ControlSite::teamAWon() {
    return truthOf(getProperty(kTeamAWon));
}
Status ControlSite::setTeamAWon(bool value) {
    return setProperty(kTeamAWon, Variant(Bool16::of(value)));
}
bool ControlSite::teamBWon() {
    return truthOf(getProperty(kTeamBWon));
}
Status ControlSite::setTeamBWon(bool value) {
    return setProperty(kTeamBWon, Variant(Bool16::of(value)));
}

void ControlSite::setBadge(std::string text) {
    // Unchanged text skips changed(), so setting the same badge twice does not mark a redraw.
    if (text == badge_) {
        return;
    }
    badge_ = std::move(text);
    changed();
}

std::int16_t ControlSite::spare() {
    const auto v = getProperty(kSpare);
    // A failure, or a value outside the int16 range, gives 0.
    return v.ok() ? v->toInt16().valueOr(0) : std::int16_t{0};
}

Status ControlSite::setSpare(std::int16_t value) {
    return setProperty(kSpare, Variant(value));
}

}  // namespace platform
