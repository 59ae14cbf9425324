#include "FNewProject.h"

#include "BitmapImage.h"
#include "CommonFiles.h"
#include "FileUtil.h"
#include "MessageBoxes.h"
#include "PictureLoader.h"
#include "TextCase.h"
#include "uOVProject.h"
#include "ui_FNewProject.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QMimeData>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace {

std::string PathOf(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Blanks and control characters at both ends removed.
std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

// The text of a box for storing: the stored bytes it was filled from when
// the user left it as shown, else what was typed.
std::string KeepStored(const QString& text, const QString& shown, const std::string& stored) {
    return text == shown ? stored : ToStored(text);
}

// A stored description (lines each ended by CR LF) as memo text.
QString DescriptionToMemo(const std::string& description) {
    QString text = FromStored(description);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QChar('\r'), QChar('\n'));
    if (text.endsWith(QChar('\n'))) text.chop(1);
    return text;
}

// The memo's lines, each followed by CR LF.
std::string MemoToDescription(const QString& text) {
    if (text.isEmpty()) return {};
    std::string description;
    for (const QString& line : text.split(QChar('\n'))) description += ToStored(line) + "\r\n";
    return description;
}

void ErrorBox(const std::exception& e, QWidget* parent) {
    MessageDlg(QString::fromLocal8Bit(e.what()), TDlgKind::Error, QMessageBox::Ok, parent);
}

// A picture without pixels cannot be shown or fitted.
void RefuseEmptyPicture(const TBitmap32& bitmap, const std::string& path) {
    if (bitmap.Empty())
        throw EPictureFormatError("The picture " + path + " has no pixels (its width or height is 0).");
}

}  // namespace

// ---------------------------------------------------------------------------
// Entry routines

bool ShowNewProject(TProject& project, const std::string& pictureFile, QWidget* parent) {
    TfmNewProject dlg(parent);
    dlg.Tag = 0;
    dlg.setWindowTitle(QStringLiteral("New Project"));
    dlg.PictureFile = pictureFile;
    if (dlg.exec() != QDialog::Accepted) return false;

    // The picture first: when it cannot be loaded now, nothing of the
    // project has changed.
    const bool saved = project.Saved;
    try {
        project.LoadPicture(dlg.PictureFile, true);
    } catch (const std::exception& e) {
        project.Saved = saved;
        ErrorBox(e, parent);
        return false;
    }
    project.Title = dlg.Title;
    project.Description = dlg.Description;
    project.FileName = dlg.FileName;
    project.LegacySound = dlg.SoundFile;
    project.AutoCatalog = dlg.AddToPlaylist;
    return true;
}

void ShowProjectProperties(TProject& project, QWidget* parent) {
    TfmNewProject dlg(parent);
    dlg.ShowAsProperties(project);
    dlg.AddToPlaylist = project.AutoCatalog;
    dlg.SetPicture(project.Picture);
    dlg.PictureChanged = false;
    if (dlg.exec() != QDialog::Accepted) return;

    if (dlg.PictureChanged) {
        // The water mask stays, so the new picture must keep the size; the
        // file is checked again as it is now.
        const bool saved = project.Saved;
        TBitmap32 previous;
        std::swap(previous, project.Picture);
        try {
            project.LoadPicture(dlg.PictureFile, false);
            if (project.Picture.Width() != previous.Width() || project.Picture.Height() != previous.Height())
                throw EOrvaneError("The new image size must be the same as the current image size.");
        } catch (const std::exception& e) {
            std::swap(previous, project.Picture);
            project.Saved = saved;
            ErrorBox(e, parent);
            return;
        }
    }
    dlg.TakeProperties(project);
}

bool ShowPictureProperties(TProject& project, QWidget* parent) {
    TfmNewProject dlg(parent);
    dlg.ShowAsProperties(project);
    dlg.ui->cbCatalog->setEnabled(false);
    dlg.ui->cbCatalog->setChecked(false);
    dlg.SetPicture(project.Picture);
    if (dlg.exec() != QDialog::Accepted) return false;
    dlg.TakeProperties(project);
    return true;
}

// ---------------------------------------------------------------------------
// The dialog

TfmNewProject::TfmNewProject(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TfmNewProject>()) {
    ui->setupUi(this);
    ui->txtFileName->setMouseTracking(true);
    ui->txtFileName->installEventFilter(this);
    connect(ui->btnLoad, &QPushButton::clicked, this, [this] { btnLoadClick(); });
    connect(ui->btnLoadImage, &QPushButton::clicked, this, [this] { btnLoadImageClick(); });
    connect(ui->Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(ui->Button2, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(ui->txtDesc, &QPlainTextEdit::textChanged, this, [this] { txtDescChange(); });
}

TfmNewProject::~TfmNewProject() = default;

void TfmNewProject::ShowAsProperties(const TProject& project) {
    Tag = 1;
    setWindowTitle(QStringLiteral("Properties"));
    FileName = project.FileName;
    Title = project.Title;
    Description = project.Description;
    SoundFile = project.LegacySound;
}

void TfmNewProject::TakeProperties(TProject& project) const {
    project.Title = Title;
    project.Description = Description;
    project.AutoCatalog = AddToPlaylist;
    project.LegacySound = SoundFile;
}

QRect TfmNewProject::FitPicture(int width, int height, int panelWidth, int panelHeight) {
    const int areaWidth = std::max(1, panelWidth - 4);
    const int areaHeight = std::max(1, panelHeight - 4);
    if (width <= 0 || height <= 0) return {};
    int w, h;
    // Wider than the panel's own shape: the width fills the panel.
    if (int64_t(width) * areaHeight > int64_t(height) * areaWidth) {
        w = areaWidth;
        h = int(std::nearbyint(double(height) * w / width));
    } else {
        h = areaHeight;
        w = int(std::nearbyint(double(width) * h / height));
    }
    w = std::clamp(w, 1, areaWidth);
    h = std::clamp(h, 1, areaHeight);
    return {(panelWidth - w) / 2, (panelHeight - h) / 2, w, h};
}

void TfmNewProject::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (FShown) return;
    FShown = true;
    FormShow();
}

void TfmNewProject::FormShow() {
    // The image panel takes dropped files.
    ui->pnlImage->installEventFilter(this);
    ui->pnlImage->setAcceptDrops(true);

    if (Tag == 0) {
        const std::string folder = CommonFilesDir("Files");
        int n = 1;
        while (FileExists(folder + "Noname" + std::to_string(n) + ".ovp")) ++n;
        ui->txtFileName->setText(FromStored(folder + "Noname" + std::to_string(n) + ".ovp"));
        ui->txtTitle->setText(QStringLiteral("Noname%1").arg(n));
        if (!PictureFile.empty()) {
            const std::string path = PictureFile;
            try {
                LoadPictureFile(QFile::decodeName(path.c_str()));
            } catch (const std::exception& e) {
                // Shown once the dialog is up; the picture must be chosen again.
                PictureFile.clear();
                const QString text = QString::fromLocal8Bit(e.what());
                QMetaObject::invokeMethod(
                    this, [this, text] { MessageDlg(text, TDlgKind::Error, QMessageBox::Ok, this); },
                    Qt::QueuedConnection);
            }
        }
    } else {
        ui->txtFileName->setText(FromStored(FileName));
        ui->txtFileName->setReadOnly(true);
        QPalette pal = ui->txtFileName->palette();
        pal.setColor(QPalette::Text, pal.color(QPalette::Disabled, QPalette::Text));
        ui->txtFileName->setPalette(pal);
        ui->txtFileName->setFocusPolicy(Qt::NoFocus);
        ui->txtTitle->setText(FromStored(Title));
        ui->txtDesc->setPlainText(DescriptionToMemo(Description));
        ui->btnLoadImage->setEnabled(true);
        ui->cbCatalog->setChecked(AddToPlaylist);
        ui->btnLoad->setEnabled(false);
    }
    FShownTitle = ui->txtTitle->text();
    FShownDesc = ui->txtDesc->toPlainText();
}

bool TfmNewProject::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->pnlImage) return ImagePanelWindowProc(event) || QDialog::eventFilter(watched, event);
    if (watched == ui->txtFileName && (event->type() == QEvent::MouseMove || event->type() == QEvent::ToolTip))
        txtFileNameMouseMove();
    return QDialog::eventFilter(watched, event);
}

// Files dragged onto the image panel: local files are accepted and handed
// to FilesDropped; every other event goes on as usual.
bool TfmNewProject::ImagePanelWindowProc(QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* e = static_cast<QDragMoveEvent*>(event);
            if (e->mimeData()->hasUrls()) {
                e->acceptProposedAction();
                return true;
            }
            return false;
        }
        case QEvent::Drop: {
            auto* e = static_cast<QDropEvent*>(event);
            QStringList paths;
            for (const QUrl& url : e->mimeData()->urls())
                if (url.isLocalFile()) paths << url.toLocalFile();
            e->acceptProposedAction();
            // Messages are shown after the drop has ended.
            QMetaObject::invokeMethod(this, [this, paths] { FilesDropped(paths); }, Qt::QueuedConnection);
            return true;
        }
        default:
            return false;
    }
}

void TfmNewProject::txtFileNameMouseMove() { ui->txtFileName->setToolTip(ui->txtFileName->text()); }

void TfmNewProject::btnLoadClick() {
    QFileDialog SaveDlg(this);
    SaveDlg.setAcceptMode(QFileDialog::AcceptSave);
    SaveDlg.setNameFilters({QStringLiteral("Orvane Files (*.ovp)"), QStringLiteral("All Files (*)")});
    SaveDlg.setDefaultSuffix(QStringLiteral("ovp"));
    if (SaveDlg.exec() == QDialog::Accepted && !SaveDlg.selectedFiles().isEmpty())
        ui->txtFileName->setText(SaveDlg.selectedFiles().first());
}

void TfmNewProject::btnLoadImageClick() {
    QFileDialog OpenDlg(this);
    OpenDlg.setAcceptMode(QFileDialog::AcceptOpen);
    OpenDlg.setFileMode(QFileDialog::ExistingFile);
    OpenDlg.setNameFilters({QStringLiteral("All (*.jpg; *.bmp) (*.jpg *.jpeg *.bmp)"), QStringLiteral("All Files (*)")});
    if (OpenDlg.exec() == QDialog::Accepted && !OpenDlg.selectedFiles().isEmpty())
        ImageFileChosen(OpenDlg.selectedFiles().first());
}

void TfmNewProject::ImageFileChosen(const QString& path) { PictureChosen(path, false); }

void TfmNewProject::FilesDropped(const QStringList& paths) {
    if (paths.size() >= 2) {
        MessageDlg(QStringLiteral("You can drop only one image file at a time!"), TDlgKind::Plain, QMessageBox::Ok,
                   this);
        return;
    }
    if (paths.isEmpty()) return;
    PictureChosen(paths.first(), true);
}

void TfmNewProject::PictureChosen(const QString& path, bool dropped) {
    const std::string file = PathOf(path);
    const std::string ext = UpperCase(ExtractFileExt(file));
    if (ext != ".BMP" && ext != ".JPG") {
        MessageDlg(QStringLiteral("Unable to load ") + path +
                       QStringLiteral("\r\nUnsupported image format. Please load a JPEG or a Bitmap file."),
                   TDlgKind::Error, QMessageBox::Ok, this);
        return;
    }
    try {
        if (Tag == 0) {
            // The file becomes the project's picture only once it has loaded.
            LoadPictureFile(path);
            PictureFile = file;
            return;
        }
        TBitmap32 picture;
        ::LoadPictureFile(file, picture);
        RefuseEmptyPicture(picture, file);
        if (picture.Width() == FShownWidth && picture.Height() == FShownHeight) {
            ui->Label5->hide();
            ShowImage(picture);
            PictureFile = file;
            PictureChanged = true;
        } else {
            MessageDlg(dropped ? QStringLiteral("The new image size must be the same as the current image size.")
                               : QStringLiteral("New image size must be the same with the current image size."),
                       TDlgKind::Error, QMessageBox::Ok, this);
        }
    } catch (const EPictureFormatError& e) {
        if (dropped)
            MessageDlg(QStringLiteral("Unsupported image file, or not an image!"), TDlgKind::Plain, QMessageBox::Ok,
                       this);
        else
            ErrorBox(e, this);
    } catch (const std::exception& e) {
        ErrorBox(e, this);
    }
}

void TfmNewProject::LoadPictureFile(const QString& path) {
    const std::string file = PathOf(path);
    TBitmap32 picture;
    ::LoadPictureFile(file, picture);
    RefuseEmptyPicture(picture, file);
    ui->Label5->hide();
    ShowImage(picture);
}

void TfmNewProject::SetPicture(const TBitmap32& bitmap) {
    if (!bitmap.Empty()) ui->Label5->hide();
    ShowImage(bitmap);
}

void TfmNewProject::ShowImage(const TBitmap32& bitmap) {
    FShownWidth = bitmap.Width();
    FShownHeight = bitmap.Height();
    const QRect r = FitPicture(bitmap.Width(), bitmap.Height(), ui->pnlImage->width(), ui->pnlImage->height());
    if (r.isEmpty()) {
        ui->imgImage->clear();
        return;
    }
    ui->imgImage->setGeometry(r);
    ui->imgImage->setPixmap(QPixmap::fromImage(
        WrapBitmap(bitmap).scaled(r.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

// At most three lines: whatever stands after the third line goes in one
// removal, so pasted text keeps its first three lines and Enter at the end
// of the third line takes its new empty line away again; undo takes back
// the edit and the removal together. (Qt selects
// nothing for an empty block under the cursor, so a line is never removed by
// selecting it as a block.)
void TfmNewProject::txtDescChange() {
    if (FInDescChange) return;
    QTextDocument* doc = ui->txtDesc->document();
    if (doc->blockCount() <= 3) return;
    FInDescChange = true;
    const QTextBlock third = doc->findBlockByNumber(2);
    QTextCursor cursor(doc);
    cursor.setPosition(third.position() + third.length() - 1);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    // One undo step with the edit that made the extra line.
    cursor.joinPreviousEditBlock();
    cursor.removeSelectedText();
    cursor.endEditBlock();
    FInDescChange = false;
}

// OK: each check shows its message and leaves the dialog open.
void TfmNewProject::Button1Click() {
    // In properties mode the box is read-only and shows the project's own path.
    const std::string file = Tag == 0 ? PathOf(ui->txtFileName->text()) : FileName;

    // The folder is only looked at: the current folder never changes.
    const std::string folder = ExtractFilePath(file);
    if (folder.empty() || !DirectoryExists(folder)) {
        MessageDlg(QStringLiteral("Directory ") + FromStored(folder) +
                       QStringLiteral(" doesn't exist.\r\nPlease create a folder or change to an existing one."),
                   TDlgKind::Warning, QMessageBox::Ok, this);
        return;
    }
    if (Tag == 0) {
        if (Trim(ExtractFileName(file)).empty()) {
            MessageDlg(QStringLiteral("File name is empty or not valid."), TDlgKind::Warning, QMessageBox::Ok, this);
            return;
        }
        if (PictureFile.empty() || !FileExists(PictureFile)) {
            MessageDlg(QStringLiteral("You have to select an image before proceed !"), TDlgKind::Warning,
                       QMessageBox::Ok, this);
            return;
        }
        if (FileExists(file) &&
            MessageDlg(QStringLiteral("File %1 already exists.\rDo you want to overwrite ?").arg(ui->txtFileName->text()),
                       TDlgKind::Confirmation, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                       this) != QMessageBox::Yes)
            return;
    }
    // Texts the user left as shown keep their stored bytes.
    const bool keep = Tag != 0;
    Title = keep ? KeepStored(ui->txtTitle->text(), FShownTitle, Title) : ToStored(ui->txtTitle->text());
    const QString desc = ui->txtDesc->toPlainText();
    Description = keep && desc == FShownDesc ? Description : MemoToDescription(desc);
    FileName = file;
    AddToPlaylist = ui->cbCatalog->isChecked();
    accept();
}

void TfmNewProject::btnCancelClick() { reject(); }
