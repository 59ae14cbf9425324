// The studio's own settings: the video export's choices, kept in section
// "AVI" of "GDStudio.ini": the user's copy in the user's folder for the
// studio, the one beside the studio as the default. Every read reads the
// file and every write goes to disk at once; a missing file, key or a value
// that is no number gives the default.
#pragma once

#include "UserFiles.h"

#include <cstdint>
#include <string>

class TGDConfig {
public:
    explicit TGDConfig(TUserFile file = DefaultFile());

    // "GDStudio.ini" in GetUserStudioDir(), beside the running program as
    // the default.
    static TUserFile DefaultFile();
    // The file written: the user's copy.
    const std::string& FileName() const { return FFile.Own(); }

    // Writes raise EInOutError "Unable to write to " + the file's path when
    // the file cannot be written.
    bool GetAutoView() const;  // open the finished video (default true)
    void SetAutoView(bool value);
    int32_t GetFPS() const;  // frames per second (default 30)
    void SetFPS(int32_t value);
    int32_t GetHeight() const;  // custom height (default 240)
    void SetHeight(int32_t value);
    int32_t GetLength() const;  // video length in seconds (default 10)
    void SetLength(int32_t value);
    bool GetProportional() const;  // custom sizes keep the picture's proportions (default true)
    void SetProportional(bool value);
    int32_t GetSizeIdx() const;  // 0 "Fit to 320x240", 1 "Fit to 640x480", 2 custom (default 0)
    void SetSizeIdx(int32_t value);
    int32_t GetWaterSpeed() const;  // speed factor index 0..12 (default 6)
    void SetWaterSpeed(int32_t value);
    bool GetWeather() const;  // true leaves snow and rain out of the video (default true)
    void SetWeather(bool value);
    int32_t GetWidth() const;  // custom width (default 320)
    void SetWidth(int32_t value);
    std::string GetCodec() const;  // the compressor's code, "DIB" for none (default "DIB")
    void SetCodec(const std::string& value);

private:
    int32_t ReadInteger(const char* key, int32_t def) const;
    bool ReadBool(const char* key, bool def) const;
    void WriteInteger(const char* key, int32_t value);
    void WriteBool(const char* key, bool value);
    void WriteString(const char* key, const std::string& value);

    TUserFile FFile;
};
