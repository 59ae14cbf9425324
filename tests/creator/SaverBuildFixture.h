// A creator project made by hand for the screensaver build tests, with the
// creator's folder it is built in, and a reader that takes a built
// screensaver apart again the way the screensaver does.
//
// The creator's folder holds a stand-in program template (a small shell
// script: any executable serves) and the common "Sounds" folder holds
// rain.wav. The project shows a.jpg, b.OVP (whose slot plays rain.wav, named
// without a folder) and c.bmp, plays x.mp3, has the preview picture
// preview.jpg and the designed windows of CoolBlue.oui.
#pragma once

#include "FileUtil.h"
#include "Folders.h"
#include "Jpeg.h"
#include "PictureLoader.h"
#include "TestSupport.h"
#include "WavFile.h"
#include "uCreatorProject.h"
#include "uOVProject.h"
#include "uProjectExtractor.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

inline TBitmap32 TestPicture(int w, int h) {
    TBitmap32 b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.SetPixel(x, y, Color32(uint8_t(x * 5), uint8_t(y * 7), 120));
    return b;
}

inline std::string TestWave() { return EncodeWav16(std::vector<int16_t>(64, 1000), 1, 8000); }

// A project file whose first sound slots play the given names.
inline void WriteProjectWithSounds(const std::string& path, const std::vector<std::string>& sounds) {
    TProject p;
    p.Picture = TestPicture(40, 30);
    p.Mask.SetSize(40, 30);
    for (size_t i = 0; i < sounds.size(); ++i) p.Sounds[i].SetFileName(sounds[i]);
    p.SaveToFile(path);
}

class TSaverBuildFixture {
public:
    TSaverBuildFixture() {
        namespace fs = std::filesystem;
        fs::create_directories(CreatorDir);
        fs::create_directories(GetCommonDir() + "Sounds");
        fs::create_directories(Shows);
        WriteWholeFile(TemplatePath, TemplateBytes);
        fs::permissions(TemplatePath, fs::perms::owner_all);
        WriteWholeFile(GetCommonDir() + "Sounds/rain.wav", TestWave());

        const std::vector<uint8_t> jpeg = EncodeJpeg(TestPicture(64, 48), 90);
        WriteWholeFile(Show("a.jpg"), std::string(jpeg.begin(), jpeg.end()));
        WriteProjectWithSounds(Show("b.OVP"), {"rain.wav"});
        const std::vector<uint8_t> bmp = EncodeBmp(TestPicture(20, 10));
        WriteWholeFile(Show("c.bmp"), std::string(bmp.begin(), bmp.end()));
        WriteWholeFile(Show("x.mp3"), "ID3 not really music");
        const std::vector<uint8_t> preview = EncodeJpeg(TestPicture(300, 200), 90);
        WriteWholeFile(Show("preview.jpg"), std::string(preview.begin(), preview.end()));

        Project.FileList.Add(Show("a.jpg"), true);
        Project.FileList.Add(Show("b.OVP"), false);
        Project.FileList.Add(Show("c.bmp"), true);
        Project.Setting.ProductName = "Sea";
        Project.Setting.Duration = 12;
        Project.Setting.MusicFile = Show("x.mp3") + ";";
        Project.Setting.PreviewFile = Show("preview.jpg");
        Project.Setting.BuildFileName = Dir / "Sea.scr";
        Project.Setting.BuildIcon = Dir / "Sea.ico";
        Project.Setting.BuildInstall = Dir / "setup/Sea.exe";
        Project.UISetting.UIFile = CoolBlue;
    }

    std::string Show(const std::string& name) const { return Shows + name; }

    TTempDir Dir{true};
    const std::string CreatorDir = GetCreatorDir();
    const std::string TemplatePath = CreatorDir + "OVCreatorPro.dat";
    const std::string TemplateBytes = "#!/bin/sh\n# stands in for the screensaver program\nexit 0\n";
    const std::string Shows = Dir / "shows/";
    const std::string CoolBlue = SourceDir() + "/creator-runtime/GUI/CoolBlue.oui";
    TOVCProject Project;
};

// A built screensaver taken apart: the program's bytes, its four records,
// and the stored files under the names of the name list.
struct TBuiltSaver {
    bool HasPayload = false;
    int32_t RecordCount = 0;
    std::string Program;
    std::string ProjectRecord, NamesRecord, FilesRecord, WindowsRecord;
    std::vector<std::string> Names;
    std::map<std::string, std::string> Stored;
    TOVCProject Project;
};

inline std::vector<std::string> CrLfLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no CR LF>");
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

inline TBuiltSaver ReadBuiltSaver(const std::string& scr, const TTempDir& dir) {
    TBuiltSaver s;
    int64_t offset = 0;
    if (!FindPayloadMarker(scr, offset, s.RecordCount)) return s;
    s.HasPayload = true;
    s.Program = ReadWholeFile(scr).substr(0, size_t(offset) - kPayloadMarkerLength);
    const std::string out = dir / "unpacked/";
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    const std::vector<std::string> records = {out + "OVC.res", out + "OVFilenames.res", out + "OVFiles.res",
                                              out + "OVGUI.oui"};
    ExtractPayloadFiles(scr, records);
    s.ProjectRecord = ReadWholeFile(records[0]);
    s.NamesRecord = ReadWholeFile(records[1]);
    s.FilesRecord = ReadWholeFile(records[2]);
    s.WindowsRecord = ReadWholeFile(records[3]);
    s.Names = CrLfLines(s.NamesRecord);
    std::vector<std::string> files;
    for (size_t i = 0; i < s.Names.size(); ++i) files.push_back(out + "stored-" + std::to_string(i));
    ExtractPayloadFiles(records[2], files);
    for (size_t i = 0; i < files.size(); ++i) s.Stored[s.Names[i]] = ReadWholeFile(files[i]);
    s.Project.LoadFromFile(records[0]);
    return s;
}
