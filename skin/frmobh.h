#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QSizeF>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/services/program.h"
#include "platform/toolkit/controlarray.h"
#include "platform/toolkit/decimal.h"
#include "platform/toolkit/flashcontrol.h"
#include "platform/toolkit/form.h"
#include "platform/toolkit/label.h"
#include "platform/toolkit/listbox.h"
#include "platform/toolkit/picturebox.h"
#include "platform/toolkit/textbox.h"

#include "interaction/buttons.h"
#include "interaction/commandwords.h"
#include "interaction/framedrag.h"
#include "interaction/panel.h"
#include "interaction/sliders.h"
#include "playlist/playlistops.h"
#include "skin/fullscreen.h"
#include "skin/layout.h"
#include "skin/onscreenmessage.h"
#include "skin/playback.h"
#include "skin/shape.h"
#include "skinfile/skinfile.h"

// The skin window: a frameless form whose whole look comes from a skin (*.s2p and its picture
// folder). All geometry is in twips (15 to a pixel) unless a name says pixels.
//
// The element arrays keep their element 0 as a hidden template; a skin's elements are 1..n.
// The arrays, the fixed controls and their event handlers live as long as the form: a skin
// load unloads every element and gives the templates and fixed controls back their design
// settings, which stands for destroying and re-creating the window. State below (anchors,
// tables, the parts' state) belongs to the form object and survives a load; entries past the
// current skin's counts are stale and never read.
//
// The form holds its controls and composes its parts (the "Parts" below, each a class of its
// own in its folder); a handler keeps its name here and delegates to its part, and the form
// gives each part the narrow interface it asks for. Event handlers are assigned once, in the
// constructor (skin/frmobh.cpp); a load never drops them.
class FrmOBH : public tk::Form,
               private PlaylistBoxes::Player,
               private FullScreen::Buttons,
               private Sliders::Window,
               private FrameDrag::Window,
               private SkinButtons::Window,
               private CommandWords::Window,
               private ControlPanel::Window {
  public:
    explicit FrmOBH(Program& program);
    ~FrmOBH() override;

    Program& program;

    // ---- Element arrays (element 0 the template) ----
    tk::ControlArray<tk::PictureBox> BTN;   // skin buttons; show one of BTN1..BTN3's pictures
    tk::ControlArray<tk::PictureBox> BTN1;  // normal pictures, never shown
    tk::ControlArray<tk::PictureBox> BTN2;  // hover pictures, never shown
    tk::ControlArray<tk::PictureBox> BTN3;  // pressed pictures, never shown
    tk::ControlArray<tk::PictureBox> Pic;
    tk::ControlArray<tk::PictureBox> GS;   // horizontal tracks
    tk::ControlArray<tk::PictureBox> GSV;  // their thumbs
    tk::ControlArray<tk::PictureBox> VS;   // vertical tracks
    tk::ControlArray<tk::PictureBox> VSV;  // their thumbs
    tk::ControlArray<tk::Label> Label;
    tk::ControlArray<tk::TextBox> Text1;
    // List(0): hidden, full paths. List(1): the visible playlist of display names, created by
    // the load as a copy of List(0).
    tk::ControlArray<tk::ListBox> List;
    // Frame pieces Pict(2)..Pict(12); Pict(1) is not used.
    tk::ControlArray<tk::PictureBox> Pict;

    // Number of elements the current skin has created so far, per array (1..n exist). Loops
    // over elements run to these; they grow during a load as elements are made.
    int nBtn = 0, nPic = 0, nGS = 0, nVS = 0, nLabel = 0, nText = 0;

    // ---- Fixed controls ----
    tk::PictureBox VEKR;  // the video pane: black, takes no input
    tk::PictureBox vek2;  // always given VEKR's rectangle, behind it
    tk::PictureBox PanL;  // control panel picture (1.bmp); hidden until the panel is shown
    tk::PictureBox Sml;   // one-pixel click target kept under the pointer over the pane
    tk::PictureBox shp;   // hidden, persistent image: crops screenshots
    tk::TextBox Txt;      // on-screen message, child of VEKR
    tk::PictureBox txth;  // its shadow, child of VEKR
    // Made by Program::services.makeFlash at every load, child of VEKR.
    std::unique_ptr<platform::FlashControl> ShockwaveFlash1;
    // The on-screen message made of Txt and txth (skin/onscreenmessage.cpp).
    OnScreenMessage message{Txt, txth, VEKR};

    // ---- Values the parts share ----
    // Last level given to vol; a first start (no option.ini yet) plays at the full level, not
    // silently.
    Decimal volume = Decimal::fromRaw(10000);
    bool plhide = false;  // the video pane covers the playlist column (Pl)

    // ---- Parts ----
    PlaylistBoxes playlistBoxes;
    PlaybackControl playback;
    WindowShape shape;
    FullScreen fullScreen;
    AnchoredLayout layout;
    Sliders sliders;
    FrameDrag frameDrag;
    SkinButtons buttons;
    CommandWords commands;
    ControlPanel panel;

    // ---- Per-element state (entry 0 unused) ----
    std::array<QString, skin::kMaxTextFields + 1> txtInit;  // the text fields' texts at load

    // ---- Window-level state ----
    float skinW = 0;    // width right after the skin set it: smallest width for dragging
    int16_t skinH = 0;  // height likewise, rounded
    // Window position kept across a load. The left edge is held in 32 bits, so a window
    // beyond 32767 twips (a second screen) keeps its place.
    int32_t savedLeft = 0;
    float savedTop = 0;

    // ---- Operations ----
    // Rebuilds the window from the skin file `path` and shows it. The caller has set the
    // current skin path to `path`. A skin that cannot be read is not applied: the default
    // skin is loaded instead (or, failing that, a bare window with the video pane and the
    // playlist), with a one-line report on standard error. Keeps the window's place, the
    // playlist (through pl.plw, entry 0 selected) and the volume.
    void sLoad(const QString& path);
    // Reads rgn.dat of the skin being loaded and gives the window its outline.
    void setrgn() { shape.setrgn(loadingPath_); }
    // The resize handler: anchored layout, window shape, playlist-scroll thumbs.
    void Form_Resize();
    // A close request: the window manager's close (unloadMode 0) shuts the player down.
    void Form_QueryUnload(int& cancel, int unloadMode);
    // The playlist click handler (index 0 or 1): places the playlist-scroll thumbs.
    void List_Click(int index);

    // Gives the keyboard focus to the controller window FrmGL when it is visible.
    void focusController() override;
    // The user has paused the movie (Sliders::Window).
    bool paused() const override { return playback.payzed; }

    // The point size of a text field's font for its height in twips.
    static int fontSizeForHeight(float heightTwips);
    // The default skin of the program's folder.
    QString defaultSkinPath() const;
    static QString defaultSkinIn(const QString& programFolder);

    // ---- Operations of the parts ----
    void svskd() { playlistBoxes.svskd(); }
    void loskd() { playlistBoxes.loskd(); }
    void vol(double pv) { sliders.vol(pv); }
    void progres(double pr) { sliders.progres(pr); }
    void Pause() override { playback.Pause(); }
    void Stopp() override { playback.Stopp(); }
    void nextt() override { playback.nextt(); }
    void prevv() override { playback.prevv(); }
    void full() override { fullScreen.full(); }
    // The on-screen message and the clock fields (skin/onscreenmessage.cpp, clockfields.cpp).
    void Txt_Change();
    void SetPathRegion(const tk::TextBox& x, tk::Control& h);
    void TxtFunktion();
    void vispan() { panel.vispan(); }
    // Playlist operations: the playlist boxes part (playlist/playlistops.h).
    void clear() override { playlistBoxes.clear(); }
    void delfile() override { playlistBoxes.delfile(); }
    void savpl() override { playlistBoxes.savpl(); }
    void lodpl() override { playlistBoxes.lodpl(); }
    // Hides or shows the playlist column under the video pane (skin/videopane.cpp).
    void Pl() override;
    // DblClick of the List array: plays the current entry from frame 1.
    void List_DblClick(int index) { playlistBoxes.List_DblClick(index); }

    // ---- Buttons and command words (interaction/buttons.h, commandwords.h) ----
    void Btnup(const QString& word) override { buttons.Btnup(word); }
    void clearHover() override { buttons.clearHover(); }
    void dispatch(const QString& word) { commands.dispatch(word); }
    bool btnPressed(int i) const { return buttons.btnPressed(i); }
    void BTN_MouseMove(int index, int, int, float, float) { buttons.BTN_MouseMove(index); }
    void BTN_MouseUp(int index, int button, int, float x, float y) {
        buttons.BTN_MouseUp(index, button, x, y);
    }
    void BTN_Click(int index) { buttons.BTN_Click(index); }
    void BTN_DblClick(int index) { buttons.BTN_DblClick(index); }

    // ---- Sliders (interaction/sliders.h) ----
    void seek() { sliders.seek(); }
    void sclpl(double prpl) { sliders.sclpl(prpl); }
    void GS_MouseDown(int index, int, int, float x, float) { sliders.GS_MouseDown(index, x); }
    void GS_MouseMove(int, int, int, float, float) { sliders.track_MouseMove(); }
    void GS_MouseUp(int index, int, int, float, float) { sliders.GS_MouseUp(index); }
    void VS_MouseDown(int index, int, int, float, float y) { sliders.VS_MouseDown(index, y); }
    void VS_MouseMove(int, int, int, float, float) { sliders.track_MouseMove(); }
    void VS_MouseUp(int, int, int, float, float) { sliders.VS_MouseUp(); }
    void GSV_MouseDown(int, int, int, float x, float y) { sliders.thumb_MouseDown(x, y); }
    void GSV_MouseMove(int index, int button, int, float x, float) {
        sliders.GSV_MouseMove(index, button, x);
    }
    void GSV_MouseUp(int index, int, int, float x, float) { sliders.GSV_MouseUp(index, x); }
    void VSV_MouseDown(int, int, int, float x, float y) { sliders.thumb_MouseDown(x, y); }
    void VSV_MouseMove(int index, int button, int, float, float y) {
        sliders.VSV_MouseMove(index, button, y);
    }
    void VSV_MouseUp(int index, int, int, float, float y) { sliders.VSV_MouseUp(index, y); }

    // ---- Video pane, full screen, frame dragging, panel (skin/videopane.cpp,
    // skin/fullscreen.h, interaction/framedrag.h, interaction/panel.h) ----
    // The video pane's resize handler: vek2 on the pane, the message centred, the Flash
    // control sized by the aspect and zoom of the options dialog and centred.
    void VEKR_Resize();
    // Frame pieces: p is the piece's index (2..12), x and y in the piece's own twips.
    void Pict_MouseDown(int p, int, int, float x, float y) { frameDrag.Pict_MouseDown(p, x, y); }
    void Pict_MouseMove(int p, int, int, float x, float y) { frameDrag.Pict_MouseMove(p, x, y); }
    void Pict_MouseUp(int, int, int, float, float) { frameDrag.Pict_MouseUp(); }
    void Pict_DblClick(int p) { frameDrag.Pict_DblClick(p); }
    // The click target over the movie; captions and text fields give the focus back.
    void Sml_MouseDown(int button, int, float, float) { panel.Sml_MouseDown(button); }
    void Sml_MouseUp(int, int, float, float) { panel.giveFocusBack(); }
    void Label_MouseUp(int, int, int, float, float) { panel.giveFocusBack(); }
    void Text1_MouseDown(int, int, int, float, float) { panel.giveFocusBack(); }
    // Toggles topmost and applies it to `window` without moving, resizing or activating it.
    void ontop(tk::Form& window) { panel.ontop(window); }
    // The screen's size in twips.
    QSizeF screenTwips() const override { return FullScreen::screenTwips(); }

  private:
    void resetDesign();
    std::optional<skin::SkinFile> readSkin(const QString& path, QString& used) const;
    void applySkin(const skin::SkinFile& s, const QString& path);
    void applyBare();
    void finishLoad();
    void loadButtons(const skin::SkinFile& s);
    void loadPictures(const skin::SkinFile& s);
    void loadSliders(const skin::SkinFile& s);
    void loadCaptions(const skin::SkinFile& s);
    void loadTextFields(const skin::SkinFile& s);
    void loadPictureFiles(const QString& path);
    void placeFrame(const std::array<tk::BoxPicture, 13>& frame);
    void setStacking();
    void reanchorShape() { shape.reanchorShape(skinW, skinH, layout.splitX, layout.splitY); }

    void fitAspect(platform::FlashControl& fl);  // the video pane's aspect
    // What the parts ask of the window.
    void runCommand(const QString& word) override;
    void endThumbDrag() override { sliders.thumbDrag = false; }
    void ontop() override { panel.ontop(*this); }
    void playEntry(const QString& path) override;
    QString loadingPath_;  // the skin file being loaded, read by setrgn
};
