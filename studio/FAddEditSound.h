// The sound slot dialog: which wave file a sound slot plays and when (looped,
// at random intervals, or every so many seconds). One instance serves the
// main window for its whole life; it keeps the occurrence settings between
// uses, so an Add starts from those of the previous use.
#pragma once

#include <QDialog>

#include <memory>
#include <string>

namespace Ui {
class TfmAddEditSound;
}
class TAudioChannel;
struct TSoundSlot;

class TfmAddEditSound : public QDialog {
    Q_OBJECT
public:
    static constexpr int kAddMode = 0;
    static constexpr int kEditMode = 1;

    // openSoundDevice false behaves as a machine without a sound device:
    // no test load, and "Play" uses the simple sound player.
    explicit TfmAddEditSound(QWidget* parent = nullptr, bool openSoundDevice = true);
    ~TfmAddEditSound() override;

    // Shows the dialog modally on slot: tag kAddMode starts with an empty
    // name, kEditMode with the slot's settings. True when OK wrote the slot;
    // Cancel leaves it untouched.
    bool Execute(TSoundSlot& slot, int tag);

    bool HasSoundDevice() const { return DXSound1 != nullptr; }
    // True while "Play" sounds through the test channel.
    bool TestSoundPlaying() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void FormShow();
    void FormClose();
    void FillSoundList();
    void cbFileNameChange();
    void SpeedButton2Click();
    void BitBtn3Click();
    void BitBtn1Click();

    // The name in the box as it would be stored: a name from the list or the
    // slot's own name keeps its bytes, typed text is UTF-8.
    std::string StoredName() const;
    // Loads the file into the test channel; a file that is no readable wave
    // gives the error message. False then.
    bool TestLoad(const std::string& path);

    std::unique_ptr<Ui::TfmAddEditSound> ui;
    std::unique_ptr<TAudioChannel> DXSound1;  // the test sound; null without a device
    TSoundSlot* Slot = nullptr;
    int Tag = kAddMode;
    std::string FSlotName;  // the edited slot's name as stored
    bool FPlayedSimple = false;
};
