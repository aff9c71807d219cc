// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/web/web_platform.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/component/control_site.h"
#include "platform/text/translation.h"
#include "platform/ui/dispatch.h"
#include "platform/web/page_bridge.h"
#include "platform/web/page_mirror.h"
#include "platform/web/web_dialogs.h"
#include "platform/web/web_wave_device.h"

namespace platform::web {

namespace {

// The next space-separated word of an event, taken off its front.
std::string_view nextWord(std::string_view& rest) {
    const std::size_t space = rest.find(' ');
    const std::string_view word = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
    return word;
}

// A text file larger than this is no instructions page: it is not shown.
constexpr std::size_t kLargestShownText = 1024 * 1024;

template <class Int>
Int toNumber(std::string_view word) {
    Int value{};
    std::from_chars(word.data(), word.data() + word.size(), value);
    return value;
}

}  // namespace

class WebTimer final : public TimerHandle {
  public:
    WebTimer(WebPlatform& platform, int id) : platform_(&platform), id_(id) {}
    ~WebTimer() override {
        stop();
        platform_->timers_.erase(id_);
    }
    void start(std::int32_t intervalMs) override {
        auto& slot = platform_->timers_[id_];
        ++slot.generation;
        slot.running = true;
        page::startTimer(id_, slot.generation, intervalMs < 0 ? 0 : intervalMs);
    }
    void stop() override {
        auto it = platform_->timers_.find(id_);
        if (it != platform_->timers_.end() && it->second.running) {
            it->second.running = false;
            ++it->second.generation;
            page::stopTimer(id_);
        }
    }

  private:
    WebPlatform* platform_;
    int id_;
};

WebPlatform::WebPlatform(const ProgramFolder& folder)
    : folder_(folder),
      // The files chosen on this computer are outside the storage: the page
      // writes them back to the computer, or holds no bytes of them at all.
      paths_{folder.root().string(), (folder.root() / "My files").string(), "/chosen", "/picked"},
      mirror_(std::make_unique<PageMirror>(
          [this](const std::string& text) { return namedAsKnown(text, paths_); })) {}

WebPlatform::~WebPlatform() = default;

void WebPlatform::show(Window& window) {
    if (!window.loaded()) {
        window.setLoaded(true);
        mirror_->attach(window);
        if (window.onLoad) {
            window.onLoad();
        }
        if (!window.loaded()) {
            return;
        }
    }
    window.setShown(true);
    mirror_->show(window);
    page::setGameRunning(true);
}

void WebPlatform::hide(Window& window) {
    window.setShown(false);
    mirror_->hide(window);
}

void WebPlatform::unload(Window& window) {
    if (!unloadWindow(window)) {
        return;
    }
    mirror_->detach(window);
    if (mirror_->empty()) {
        // With the last window unloaded the program has ended, as on the desktop.
        endProgram();
    }
}

std::string WebPlatform::waitForAnswer(int id) {
    for (;;) {
        auto it = answers_.find(id);
        if (it != answers_.end()) {
            std::string answer = std::move(it->second);
            answers_.erase(it);
            return answer;
        }
        processEvents();
    }
}

MessageResult WebPlatform::messageBox(const MessageBoxRequest& request) {
    mirror_->flush();
    const int id = nextDialogId_++;
    MessageBoxRequest shown = request;
    shown.text = namedAsKnown(request.text, paths_);
    page::openDialog(id, describeMessageBox(shown));
    return messageResultOf(request.buttons, waitForAnswer(id));
}

std::string WebPlatform::inputBox(const InputBoxRequest& request) {
    mirror_->flush();
    const int id = nextDialogId_++;
    page::openDialog(id, describeInputBox(request));
    const std::string answer = waitForAnswer(id);
    // "ok <text>" or "cancel".
    return answer.starts_with("ok ") ? answer.substr(3) : std::string();
}

OpenDialogResult WebPlatform::showOpen(const OpenDialogRequest& request) {
    // What the game saved just before (Another Game) goes back to its file
    // before anything else is chosen; a failure is said, never passed over.
    if (const std::string problem = page::saveFiles(false); !problem.empty()) {
        messageBox({problem, "Wadeway", MessageButtons::Ok, MessageIcon::Exclamation});
    }
    mirror_->flush();
    const int id = nextDialogId_++;
    // A dialog given no folder opens where the question files are.
    const std::filesystem::path folder =
        request.initialDir.empty() ? folder_.places().questions : folder_.resolve(request.initialDir);
    page::openDialog(
        id, describeOpenDialog(request, paths_,
                               {folder.string(), filesIn(folder, request.filter, request.filterIndex),
                                filesIn(paths_.kept, request.filter, request.filterIndex)}));
    const std::string answer = waitForAnswer(id);
    OpenDialogResult result;
    if (answer.starts_with("file ")) {
        result.cancelled = false;
        result.fileName = answer.substr(5);
    }
    return result;
}

std::unique_ptr<WaveDevice> WebPlatform::createWaveDevice(const std::string& playerName) {
    return createWebWaveDevice(folder_, playerName, nextDeviceId_++, *this);
}

void WebPlatform::showHelp(Window* /*owner*/, const std::string& file, int /*command*/,
                           std::intptr_t /*data*/) {
    // The site carries the help file's pages, made from it when the site was built.
    page::showHelp(describeHelp(folder_.resolve(file).filename().string()));
}

StartResult WebPlatform::startProgram(const std::string& commandLine) {
    StartResult result;
    // A page cannot start a program; but a command that opens a text file in
    // an editor is shown as that file's text in the page, beside the window.
    const std::size_t space = commandLine.find(' ');
    if (space != std::string::npos) {
        const std::string file = commandLine.substr(space + 1);
        std::string name = file.substr(file.find_last_of("\\/") + 1);
        std::string lower = name;
        for (char& c : lower) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (lower.ends_with(".txt")) {
            const std::filesystem::path path = folder_.resolve(file);
            std::ifstream in(path, std::ios::binary);
            std::string text;
            bool read = false;
            if (in) {
                text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
                read = !in.bad();
            }
            if (read && text.size() <= kLargestShownText) {
                mirror_->flush();
                // Not waited for: the program goes on while the text is read.
                page::openDialog(nextDialogId_++, "{\"type\":\"text\",\"title\":" + jsonText(name) +
                                                      ",\"text\":" + jsonText(text) + "}");
                result.started = true;
                return result;
            }
            result.error = fill(tr("The file %1 cannot be read."), {path.string()});
            return result;
        }
    }
    result.error = fill(tr("A web page cannot start another program (%1)."), {commandLine});
    return result;
}

void WebPlatform::endProgram() {
    mirror_->flush();
    page::setGameRunning(false);
    if (const std::string problem = page::saveFiles(true); !problem.empty()) {
        messageBox({problem, "Wadeway", MessageButtons::Ok, MessageIcon::Exclamation});
    }
    page::endProgram();
}

void WebPlatform::keepInStorage() {
    page::keepProgress();
}

void WebPlatform::sendBackFiles(const std::string& title) {
    if (const std::string problem = page::saveFiles(true); !problem.empty()) {
        messageBox({problem, title, MessageButtons::Ok, MessageIcon::Exclamation});
    }
}

void WebPlatform::waitForSoundEnd(int deviceId) {
    endedSounds_.erase(deviceId);
    while (endedSounds_.count(deviceId) == 0) {
        processEvents();
    }
    endedSounds_.erase(deviceId);
}

YieldPace WebPlatform::yieldPace() const {
    YieldPace pace;
    pace.slice = std::chrono::milliseconds(12);
    return pace;
}

void WebPlatform::processEvents() {
    mirror_->flush();
    if (!handleNextEvent()) {
        page::waitForEvent();
        handleNextEvent();
    }
    mirror_->flush();
}

void WebPlatform::processPendingEvents() {
    mirror_->flush();
    page::yieldTurn();
    while (handleNextEvent()) {
    }
    mirror_->flush();
}

std::unique_ptr<TimerHandle> WebPlatform::createTimer(std::function<void()> tick) {
    const int id = nextTimerId_++;
    timers_[id].tick = std::move(tick);
    return std::make_unique<WebTimer>(*this, id);
}

bool WebPlatform::handleNextEvent() {
    const std::string event = page::takeEvent();
    if (event.empty()) {
        return false;
    }
    dispatch(event);
    return true;
}

void WebPlatform::dispatch(const std::string& event) {
    std::string_view rest(event);
    const std::string_view kind = nextWord(rest);
    if (kind == "tick") {
        const int id = toNumber<int>(nextWord(rest));
        const auto generation = toNumber<std::uint32_t>(nextWord(rest));
        auto it = timers_.find(id);
        // A tick the page had queued before the timer was stopped or re-armed is dropped.
        if (it == timers_.end() || !it->second.running || it->second.generation != generation) {
            return;
        }
        const std::function<void()> tick = it->second.tick;
        dispatchEvent(tick);
        return;
    }
    if (kind == "answer") {
        const int id = toNumber<int>(nextWord(rest));
        answers_[id] = std::string(rest);
        return;
    }
    if (kind == "sound") {
        // A player's sound has ended: only a play that waits for it listens.
        endedSounds_.insert(toNumber<int>(nextWord(rest)));
        return;
    }
    if (kind == "focused") {
        // The user moved the keyboard focus (TAB, the arrows, a click): the
        // window keeps where it is, to send it on when that control is
        // hidden or disabled. No handler runs for it.
        Window* window = mirror_->window(toNumber<int>(nextWord(rest)));
        if (window == nullptr) {
            return;
        }
        Control* control = mirror_->control(toNumber<int>(nextWord(rest)));
        window->setFocusedControl(control != nullptr && control->window() == window ? control : nullptr);
        return;
    }
    if (kind == "text" || kind == "key" || kind == "focus") {
        // Typing is the browser's own (cursor, selection, paste, the input
        // methods): the page sends the box's whole new text after each change,
        // and only the keys a program may react to (ENTER) as keys.
        const int id = toNumber<int>(nextWord(rest));
        Control* control = mirror_->control(id);
        if (control == nullptr || control->kind() != ControlKind::TextBox || !control->effectivelyUsable()) {
            return;
        }
        auto* box = static_cast<TextBox*>(control);
        if (kind == "text" && box->readOnly()) {
            return;
        }
        if (kind == "text") {
            const std::string text(rest);
            dispatchEvent([box, text] { box->setText(text); });
        } else if (kind == "key") {
            box->pressKey(toNumber<int>(nextWord(rest)));
        } else {
            box->focus();
        }
        if (afterUserEvent) {
            afterUserEvent();
        }
        return;
    }
    if (kind == "click" || kind == "menu" || kind == "close" || kind == "point") {
        const int id = toNumber<int>(nextWord(rest));
        std::function<void()> handler;
        if (kind == "close") {
            Window* window = mirror_->window(id);
            if (window == nullptr) {
                return;
            }
            handler = [this, window] { unload(*window); };
        } else if (Control* control = mirror_->control(id)) {
            switch (control->kind()) {
                case ControlKind::Button:
                    handler = [control] { static_cast<Button*>(control)->click(); };
                    break;
                case ControlKind::Label:
                    handler = [control] { static_cast<Label*>(control)->click(); };
                    break;
                case ControlKind::CheckBox:
                    handler = [control] { static_cast<CheckBox*>(control)->click(); };
                    break;
                case ControlKind::MenuItem:
                    handler = [control] { static_cast<MenuItem*>(control)->click(); };
                    break;
                case ControlKind::ControlSite: {
                    const auto x = static_cast<Twips>(toNumber<int>(nextWord(rest)));
                    const auto y = static_cast<Twips>(toNumber<int>(nextWord(rest)));
                    handler = [control, x, y] { static_cast<ControlSite*>(control)->clickAt(x, y); };
                    break;
                }
                default:
                    return;
            }
        }
        if (handler) {
            dispatchEvent(handler);
            if (afterUserEvent) {
                afterUserEvent();
            }
        }
    }
}

}  // namespace platform::web
