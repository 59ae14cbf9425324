#include "uOVProject.h"

#include "Errors.h"
#include "FileUtil.h"
#include "Folders.h"
#include "MessageHook.h"
#include "PictureLoader.h"
#include "ReloadMessage.h"
#include "TextCase.h"
#include "WavFile.h"
#include "uConfig.h"
#include "uFileIO.h"
#include "uProjectExtractor.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <exception>

namespace {

constexpr char kNoSound[] = "<NO SOUND>";

}  // namespace

TProject::TProject() { CreateParts(); }

void TProject::CreateParts() {
    Loaded = false;
    Thumbnail.SetSize(0, 0);
    Picture.SetSize(0, 0);
    Mask.SetSize(0, 0);
    WaveParams.fill(TWaveParam{});
    WeatherParam = TWeatherParam{};
    Objects.Clear();
}

void TProject::FreeParts() { CreateParts(); }

bool TProject::LoadFromFile(const std::string& path) {
    TFileLoader loader;
    FreeParts();
    CreateParts();
    FLoadError.clear();
    try {
        loader.LoadFromFile(path);
        Saved = true;
        loader.GetPictureAndMask(Picture, Mask);
        loader.GetThumbnail(Thumbnail);
        loader.GetWaveParams(WaveParams);
        loader.GetWeatherParam(WeatherParam);
        loader.GetSoundSlots(Sounds);
        FileName = path;
        Title = loader.Title;
        Description = loader.Description;
        LegacySound = loader.LegacySound;

        // Old files stored no opacity: give the kind's usual one.
        if (WeatherParam.Opacity == 0 && WeatherParam.WeatherType == 1) WeatherParam.Opacity = 9;
        if (WeatherParam.Opacity == 0 && WeatherParam.WeatherType == 2) WeatherParam.Opacity = 6;

        // Old files carry one sound of their own: it moves into the first
        // free slot (and is dropped when all eight are in use).
        if (!LegacySound.empty() && UpperCase(LegacySound) != kNoSound) {
            const int32_t free = GetSoundCount();
            if (free < kSoundSlotCount) {
                Sounds[size_t(free)].SetFileName(LegacySound);
                Sounds[size_t(free)].PlayMode = spmLoop;
            }
        }
        LegacySound.clear();

        Loaded = true;
        for (int i = 0; i < kRegionCount; ++i) LoadedSpeeds[size_t(i)] = WaveParams[size_t(i)].Speed;
        return true;
    } catch (const std::exception& e) {
        FLoadError = e.what();
        if (FLoadError.empty()) FLoadError = "the file cannot be read";
        return false;
    }
}

bool TProject::LoadHeader(const std::string& path) {
    TFileLoader loader;
    FreeParts();
    CreateParts();
    try {
        loader.LoadHeaderFromFile(path);
        Saved = true;
        loader.GetThumbnail(Thumbnail);
        FileName = path;
        Title = loader.Title;
        Description = loader.Description;
        Loaded = true;
        return true;
    } catch (const std::exception& e) {
        ShowEngineMessage(TMsgKind::Error, "File: " + path + "\r\n" + e.what());
        return false;
    }
}

void TProject::Save() {
    if (FileName.empty()) return;
    SaveToFile(FileName);
    Saved = true;
    if (AutoCatalog) AddToCatalog();
}

void TProject::SaveToFile(const std::string& path) {
    TFileSaver saver;
    saver.SetPicture(Picture);  // first: a picture that gives no thumbnail fails before any file is touched
    saver.SetMask(Mask);
    saver.SetWaveParams(WaveParams);
    saver.SetWeatherParam(WeatherParam);
    saver.SetSoundSlots(Sounds);
    saver.SetObjects(Objects);
    saver.Title = Title;
    saver.Description = Description;
    saver.LegacySound = LegacySound;
    saver.SaveToFile(path);
}

void TProject::AddToCatalog() {
    if (!Saved) throw EOrvaneError("Not saved yet");
    TConfig config;
    config.AddCatalog(FileName);
    config.UpdateFile();
    // Only now that the file holds the entry may an open settings window
    // read it; otherwise its older copy would overwrite the entry later.
    PostAppMessage(kSettingsWindowClass, kReloadPlaylistMessage, kReloadPlaylistParam, kReloadPlaylistParam);
}

int32_t TProject::GetSoundCount() const {
    for (int i = 0; i < kSoundSlotCount; ++i)
        if (Sounds[size_t(i)].Empty()) return i;
    return kSoundSlotCount;
}

std::string TProject::GetSoundFilePath(const std::string& name) {
    if (name.find_first_of("/\\:") != std::string::npos) return name;
    return ResolveStoredName(GetCommonDir(), "Sounds/" + name);
}

std::string TProject::ScreenSaverTemplatePath() { return ExtractFilePath(ExecutablePath()) + "GDScr.dat"; }

void TProject::BuildScreenSaver(const std::string& target, bool includeSounds, const std::string& templatePath) {
    const TTempFile temp = CreatePrivateTempFile("OVTEMP", ".OVP");
    try {
        SaveToFile(temp.Path());
    } catch (const EInOutError& e) {
        // A file-size limit stops the project's copy; the screensaver,
        // which holds it, cannot be written either: the user's file is named.
        if (e.ErrorCode() != EFBIG) throw;
        errno = EFBIG;
        RaiseLastOSError("Cannot write file", target);
    }

    std::vector<std::string> files{temp.Path()};
    if (includeSounds) {
        for (int32_t i = 0; i < GetSoundCount(); ++i) {
            const std::string sound = GetSoundFilePath(Sounds[size_t(i)].FileName());
            // Only wave sounds travel: a project may come from anywhere and
            // name any file of the user's, which would then ship inside a
            // screensaver the user gives away.
            const char* fault = !FileExists(sound) ? " not found." : !IsWaveFile(sound) ? " is not a WAV sound." : nullptr;
            if (fault) {
                ShowEngineMessage(TMsgKind::Information,
                                  "Sound file \"" + sound + "\"" + fault + " Sound effects aren't included.");
                files.resize(1);
                break;
            }
            files.push_back(sound);
        }
    }
    AppendPayloadFiles(templatePath.empty() ? ScreenSaverTemplatePath() : templatePath, target, files);
    SetExecutableBit(target);
}

void TProject::LoadPicture(const std::string& fileName, bool withMask) {
    Saved = false;
    TBitmap32 picture;
    LoadPictureFile(fileName, picture);
    Picture = std::move(picture);
    if (withMask) Mask.SetSize(Picture.Width(), Picture.Height());  // all black: no water
    Loaded = true;
}
