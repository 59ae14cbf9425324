/*
 * Lets the user pick a wave file and its timing for one sound slot, try the sound, and write the
 * result back on OK. Execute lends the slot to the dialog; showing it fills the list and the
 * fields, and each change of the name test-loads the file when a sound channel exists. Names pass
 * through StoredName, which recovers the stored bytes behind the displayed text. The slot is
 * written only after every check has passed, and every way out goes through done, which stops the
 * test sound.
 */
#include "FAddEditSound.h"

#include "AudioChannel.h"
#include "BitmapImage.h"
#include "FileUtil.h"
#include "Folders.h"
#include "MessageBoxes.h"
#include "SimpleSound.h"
#include "uCommonConst.h"
#include "uOVProject.h"
#include "ui_FAddEditSound.h"

#include <QFileDialog>
#include <QShowEvent>
#include <QSignalBlocker>

#include <algorithm>
#include <filesystem>

namespace {

constexpr size_t kMaxNameBytes = 255;

bool HasWaveExtension(const std::string& name) {
    const std::string ext = ExtractFileExt(name);
    // Setting bit 0x20 folds ASCII capitals to small letters ('W' 0x57 becomes 'w' 0x77), so
    // ".WAV" passes; ".wave" fails on its length.
    return ext.size() == 4 && ext[0] == '.' && (ext[1] | 0x20) == 'w' && (ext[2] | 0x20) == 'a' &&
           (ext[3] | 0x20) == 'v';
}

// The wave files of the common sounds folder, sorted by name without regard
// to letter case (names kept as stored bytes).
std::vector<std::string> ListCommonSounds() {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    // With an error code the iterator does not throw for a missing or unreadable folder; the loop
    // ends and the names found so far are returned.
    std::error_code ec;
    for (fs::directory_iterator it(ResolveStoredName(GetCommonDir(), "Sounds"), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (HasWaveExtension(name) && FileExists(it->path().string())) names.push_back(name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const int c = FromStored(a).compare(FromStored(b), Qt::CaseInsensitive);
        // Names that differ only in case are ordered by their bytes, so "A.wav" comes before
        // "a.wav" whatever order the folder lists them in.
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

// The spin boxes hold their number as text; OK reads it as a decimal integer.
bool ReadNumber(const QSpinBox* box, int32_t& value) {
    bool ok = false;
    // A failed conversion stores 0 in value, so callers must look at the result before using it.
    value = box->cleanText().toInt(&ok, 10);
    if (!ok) {
        MessageDlg(QStringLiteral("'%1' is not a valid whole number.").arg(box->cleanText()), TDlgKind::Error,
                   QMessageBox::Ok, box->window());
    }
    return ok;
}

}  // namespace

TfmAddEditSound::TfmAddEditSound(QWidget* parent, bool openSoundDevice)
    : QDialog(parent), ui(std::make_unique<Ui::TfmAddEditSound>()) {
    ui->setupUi(this);
    // No inline completion: it would turn a few typed letters into the name
    // of a listed file and test-load it at every key.
    ui->cbFileName->setCompleter(nullptr);
    if (openSoundDevice) {
        try {
            DXSound1 = std::make_unique<TAudioChannel>();
        } catch (const std::exception&) {
            // No sound device: names are not test-loaded and Play uses the
            // simple sound player.
        }
    }
    connect(ui->cbFileName, &QComboBox::editTextChanged, this, [this] { cbFileNameChange(); });
    connect(ui->SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(ui->BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui->BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
TfmAddEditSound::~TfmAddEditSound() = default;

bool TfmAddEditSound::TestSoundPlaying() const { return DXSound1 && DXSound1->IsPlaying(); }

bool TfmAddEditSound::Execute(TSoundSlot& slot, int tag) {
    // Slot and Tag must be set before exec, which shows the dialog and so runs FormShow. The
    // pointer is borrowed for that call only.
    Slot = &slot;
    Tag = tag;
    const int result = exec();
    Slot = nullptr;
    return result == QDialog::Accepted;
}

void TfmAddEditSound::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, such as a restore after minimising;
    // refilling then would discard what the user has entered.
    if (!event->spontaneous()) FormShow();
}

void TfmAddEditSound::done(int result) {
    FormClose();
    QDialog::done(result);
}

void TfmAddEditSound::FormShow() {
    FillSoundList();
    FSlotName.clear();
    {
        const QSignalBlocker quiet(ui->cbFileName);
        ui->cbFileName->setEditText(QString());
    }
    // An Add stops here, which leaves the occurrence buttons and delays as the previous use set
    // them.
    if (Tag != kEditMode || !Slot) return;
    switch (Slot->PlayMode) {
        case spmLoop: ui->rbLoops->setChecked(true); break;
        case spmRandom:
            ui->rbRandom->setChecked(true);
            ui->txtMinDelay->setValue(Slot->MinDelay);
            ui->txtMaxDelay->setValue(Slot->MaxDelay);
            break;
        case spmFixed:
            ui->rbDelay->setChecked(true);
            ui->txtDelay->setValue(Slot->MinDelay);
            break;
        default: break;
    }
    // Must precede the text change: its signal runs cbFileNameChange at once, and StoredName
    // compares the text with FSlotName.
    FSlotName = Slot->FileName();
    ui->cbFileName->setEditText(FromStored(FSlotName));  // test-loads it
}

void TfmAddEditSound::FormClose() {
    if (DXSound1) DXSound1->Stop();
    // Stops the simple player only if this dialog started it, so a sound played from elsewhere is
    // left alone.
    if (FPlayedSimple) StopSimpleSound();
    FPlayedSimple = false;
}

void TfmAddEditSound::FillSoundList() {
    // Quiet: a list filled into an empty box would make its first name the text.
    const QSignalBlocker quiet(ui->cbFileName);
    ui->cbFileName->clear();
    for (const std::string& name : ListCommonSounds())
        ui->cbFileName->addItem(FromStored(name), QByteArray::fromStdString(name));
    ui->cbFileName->setCurrentIndex(-1);
}

std::string TfmAddEditSound::StoredName() const {
    const QString text = ui->cbFileName->currentText();
    // The slot's own name is tried first, then the list, then the typed text. Converting displayed
    // text back could change bytes that do not survive the conversion, and the file would no
    // longer be found.
    if (!FSlotName.empty() && text == FromStored(FSlotName)) return FSlotName;
    const int item = ui->cbFileName->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (item >= 0) return ui->cbFileName->itemData(item).toByteArray().toStdString();
    return ToStored(text);
}

bool TfmAddEditSound::TestLoad(const std::string& path) {
    try {
        // Uses DXSound1 without a check, so callers must first make sure that the channel exists.
        DXSound1->LoadWave(path);
        return true;
    } catch (const std::exception& e) {
        MessageDlg(FromStored(e.what()) +
                       QStringLiteral("\r\nCauses: Either the format is not supported or the wave file is corrupted."),
                   TDlgKind::Error, QMessageBox::Ok, this);
        return false;
    }
}

void TfmAddEditSound::cbFileNameChange() {
    if (!DXSound1) return;
    const std::string name = StoredName();
    if (name.empty()) return;
    const std::string path = TProject::GetSoundFilePath(name);
    // While a name is being typed it mostly matches no file; those states pass without a message.
    if (FileExists(path)) TestLoad(path);
}

void TfmAddEditSound::SpeedButton2Click() {
    QFileDialog OpenSndDialog(this);
    OpenSndDialog.setObjectName("OpenSndDialog");
    OpenSndDialog.setFileMode(QFileDialog::ExistingFile);
    OpenSndDialog.setNameFilters({QStringLiteral("Sound Files (*.wav)"), QStringLiteral("All Files (*)")});
    if (OpenSndDialog.exec() != QDialog::Accepted || OpenSndDialog.selectedFiles().isEmpty()) return;
    {
        // The signal is held back and the handler called by hand, so the chosen file is loaded
        // exactly once, even if the text was already the same.
        const QSignalBlocker quiet(ui->cbFileName);
        ui->cbFileName->setEditText(OpenSndDialog.selectedFiles().front());
    }
    cbFileNameChange();
}

void TfmAddEditSound::BitBtn3Click() {
    const std::string name = StoredName();
    if (name.empty()) return;
    const std::string path = TProject::GetSoundFilePath(name);
    if (DXSound1) {
        if (!TestLoad(path)) return;
        try {
            DXSound1->Play(false);
        } catch (const std::exception& e) {
            MessageDlg(FromStored(e.what()), TDlgKind::Error, QMessageBox::Ok, this);
        }
    } else {
        // The call stands first so that it runs on every click; with FPlayedSimple in front, a
        // second Play would be skipped. A later failure does not clear the flag.
        FPlayedSimple = PlaySimpleSound(path, false) || FPlayedSimple;
    }
}

void TfmAddEditSound::BitBtn1Click() {
    if (!Slot) return;
    const std::string name = StoredName();
    if (name.empty() || !FileExists(TProject::GetSoundFilePath(name))) {
        MessageDlg(QStringLiteral("Sound file doesn't exist."), TDlgKind::Information, QMessageBox::Ok, this);
        return;
    }
    // The limit counts stored bytes, not characters: 130 times "é" plus ".wav" is 134 characters
    // but 264 bytes in UTF-8, so it is refused.
    if (name.size() > kMaxNameBytes) {
        MessageDlg(QStringLiteral("The sound file's name is too long: a sound can be named with at most %1 bytes "
                                  "(this one has %2). Please choose a file with a shorter name or path.")
                       .arg(kMaxNameBytes)
                       .arg(name.size()),
                   TDlgKind::Information, QMessageBox::Ok, this);
        return;
    }
    int32_t minDelay = 0, maxDelay = 0, delay = 0;
    // Only the fields of the chosen occurrence are read, and the first bad number ends the check,
    // so one message shows at a time.
    if (ui->rbRandom->isChecked() && !(ReadNumber(ui->txtMinDelay, minDelay) && ReadNumber(ui->txtMaxDelay, maxDelay)))
        return;
    if (ui->rbDelay->isChecked() && !ReadNumber(ui->txtDelay, delay)) return;

    Slot->SetFileName(name);
    if (ui->rbRandom->isChecked()) {
        Slot->PlayMode = spmRandom;
        Slot->MinDelay = minDelay;
        Slot->MaxDelay = maxDelay;
    } else if (ui->rbDelay->isChecked()) {
        Slot->PlayMode = spmFixed;
        // A fixed delay lives in MinDelay alone, where FormShow reads it back; MaxDelay keeps its
        // old value.
        Slot->MinDelay = delay;
    } else {
        Slot->PlayMode = spmLoop;
    }
    accept();
}
