// What a built slideshow screensaver carries: the pictures and projects of a
// creator project, the sounds of its projects, its music tracks and its
// preview picture, each under the bare name the screensaver unpacks it as,
// in the order they are stored; and the warnings for those that cannot be
// stored.
//
// No path of this machine goes into a screensaver: every stored name is a
// bare file name ("OVImage0.jpg", "rain.wav", "OVMusic0.mp3", "beach.jpg").
#pragma once

#include <string>
#include <vector>

// One stored file: where it is read from and the name it is stored under.
struct TStoredFile {
    std::string Source;
    std::string Name;
};

class TSaverPayloadFiles {
public:
    // creatorDir: the creator's folder, where lost sounds and the default
    // sound are looked for; it ends in "/".
    explicit TSaverPayloadFiles(std::string creatorDir);

    // One entry of the file list. A picture (by content) or a project
    // (".ovp" in any case, that reads as one) is stored as "OVImage" + its
    // number among the stored entries + its extension as written; a project
    // adds the sounds of its used slots (wave files only: a slot's file of
    // another kind gives a "Sound :" warning naming it). A missing file
    // gives the warning "Images : File '%s' not found.", any other file
    // "Images : File '%s' is neither a picture nor a project.". True when
    // the entry is stored.
    bool AddEntry(const std::string& path);
    // The tracks of a music setting, each followed by ";" (a last one
    // without counts too). Each track that is music of a kind the
    // screensaver plays (IsMusicFile) is stored as "OVMusic" + its number +
    // its extension; a missing one gives "Music : File '%s' not found.", any
    // other "Music : File '%s' is not a music file.".
    void AddMusic(const std::string& musicSetting);
    // The preview picture, resized to 152 x 112 and written as JPEG to
    // copyPath, stored under the preview file's own bare name, which is
    // returned. A missing file gives "Settings-Preview : File '%s' not
    // found." and an empty result. Raises when the picture cannot be read
    // or the copy not written.
    std::string AddPreview(const std::string& previewFile, const std::string& copyPath);

    // The music setting of the stored tracks: each name followed by ";".
    std::string MusicSetting() const;
    // Every stored file in the order of the payload: pictures and projects,
    // sounds, music, preview.
    std::vector<TStoredFile> All() const;
    // The list of stored names: one line per file of All(), lines ending
    // in CR LF.
    std::string NameListText() const;

    std::vector<TStoredFile> Pictures;  // pictures and projects
    std::vector<TStoredFile> Sounds;    // Source: the full path, each once
    std::vector<TStoredFile> Music;
    std::vector<TStoredFile> Extra;  // the preview
    std::vector<std::string> Warnings;

private:
    // False when the file does not read as a project.
    bool AddProjectSounds(const std::string& projectPath);
    void AddSound(const std::string& slotName, const std::string& projectPath);
    // The first of the places a slot's name may point to that holds a file;
    // empty when none does, lastTried then the last place looked at.
    std::string FindSound(const std::string& slotName, std::string& lastTried) const;

    std::string FCreatorDir;
};
