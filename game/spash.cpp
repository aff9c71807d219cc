// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/spash.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>
#include "platform/text/translation.h"

namespace wadeway {

using platform::TwipsRect;

namespace {

using platform::kBlack;
using platform::kYellow;

// One picture box of the splash: the name that addPicture looks up, its place in twips and the
// picture resource handed to setPicture.
struct PictureRow {
    const char* name;
    TwipsRect rect;
    const char* resource;
};

// One label of the splash: the caption goes through tr when the label is made, and fontName with
// fontSize goes to platform::font.
struct LabelRow {
    const char* name;
    TwipsRect rect;
    const char* caption;
    const char* fontName;
    float fontSize;
};

// Each picture box is its picture plus a 2-pixel frame on every side, at 15
// twips to the pixel.
const PictureRow kPictures[] = {
    {"Picture3", {435, 135, 11310, 855}, ":/pictures/banner.jpg"},
    {"Picture1", {435, 1215, 8550, 9765}, ":/pictures/board.jpg"},
    {"Picture2", {9120, 1215, 4590, 1635}, ":/pictures/logo.jpg"},
};

// The label rows are looked up by name, so their order here does not matter; Label2's caption is
// passed through tr like the rest.
const LabelRow kLabels[] = {
    {"Label1", {11925, 150, 1770, 840}, platform::trNoop("and"), "NATURALBORN", 24},
    {"Label2", {9120, 3105, 4605, 975}, "Wadeway", "NATURALBORN", 24},
    {"Label3",
     {10290, 7725, 3705, 1110},
     platform::trNoop("Brought to your classroom by Wadeway Learning, www.wadeway.example"),
     "Arial",
     12},
    {"Label5",
     {10290, 9675, 2895, 900},
     platform::trNoop("Made by Quillmere. All rights reserved."),
     "Arial",
     12},
};

// Looks up the row for `name` by linear search, builds a black-backed picture box from it, and
// hands it to the window, which keeps it. The reference returned stays tied to the window's copy.
// An unknown name throws logic_error, so a misspelt name stops construction.
platform::PictureBox& addPicture(platform::Window& w, const char* name) {
    for (const PictureRow& row : kPictures) {
        // Converting to std::string compares the characters rather than the two pointers.
        if (std::string(row.name) == name) {
            auto picture = std::make_unique<platform::PictureBox>(name, row.rect);
            picture->setPicture(row.resource);
            picture->setBackColor(kBlack);
            return w.add(std::move(picture));
        }
    }
    throw std::logic_error(std::string("no picture row for ") + name);
}

// Same lookup as addPicture: every splash label gets yellow text on black with word wrap, and an
// unknown name throws logic_error.
platform::Label& addLabel(platform::Window& w, const char* name) {
    for (const LabelRow& row : kLabels) {
        if (std::string(row.name) == name) {
            auto label = std::make_unique<platform::Label>(name, row.rect);
            label->setCaption(platform::tr(row.caption));
            label->setFont(platform::font(row.fontName, row.fontSize));
            label->setBackColor(kBlack);
            label->setForeColor(kYellow);
            label->setWordWrap(true);
            return w.add(std::move(label));
        }
    }
    throw std::logic_error(std::string("no label row for ") + name);
}

}  // namespace

// The members are bound in their declared order, so the window receives the controls in that
// order. The player gets its own wave device, requested from the platform as "Spash.MMControl1".
Spash::Spash(platform::Platform& platform)
    : platform::Window("Spash"),
      Picture3(addPicture(*this, "Picture3")),
      Label1(addLabel(*this, "Label1")),
      Picture1(addPicture(*this, "Picture1")),
      Picture2(addPicture(*this, "Picture2")),
      Label2(addLabel(*this, "Label2")),
      Label3(addLabel(*this, "Label3")),
      Label5(addLabel(*this, "Label5")),
      MMControl1(add(std::make_unique<platform::MultimediaControl>(
          "MMControl1", platform.createWaveDevice("Spash.MMControl1"), TwipsRect{10755, 4770, 420, 330}))) {
    setCaption("Quillmere Wadeway");
    setBackColor(kBlack);
    setWindowState(platform::WindowState::Maximized);
    setCentred(true);
    setDesignRect({60, 450, 4680, 3090});
    // The applause starts only when the window loads, not at construction.
    onLoad = [this] { Form_Load(); };
}

// Static, so it needs no splash; it returns the resource paths in table order, which is also the
// order the constructor makes the picture boxes.
std::vector<std::string> Spash::pictureNames() {
    std::vector<std::string> names;
    for (const PictureRow& row : kPictures) {
        names.emplace_back(row.resource);
    }
    return names;
}

// Calls MMControl1 directly and so never consults Wadewayfm's NoSounds.
void Spash::Form_Load() {
    // The splash applause plays whatever the sound setting says.
    const std::string applause = "c:\\program files\\wadeway\\sound files\\applause.wav";
    MMControl1.playSequence(&applause);
}

}  // namespace wadeway
