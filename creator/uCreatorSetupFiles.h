// The files the creator's folder gets when the creator is installed, made by
// the program's own code: the default icon of built screensavers, the
// creator's own icon for the desktop and the templates that come with the
// creator.
#pragma once

#include <string>
#include <vector>

// "images/Default.ico" in creatorDir: the logo at 16, 32 and 48 pixels.
// EInOutError when it cannot be written.
void WriteDefaultIcon(const std::string& creatorDir);

// "images/OVCreatorPro.png" in creatorDir: the logo at 128 pixels, the
// creator's icon on the desktop. EInOutError when it cannot be written.
void WriteDesktopIcon(const std::string& creatorDir);

// The templates that come with the creator, into creatorDir + "Templates/";
// returns their files. Each uses the designed windows "CoolBlue.oui" of the
// "GUI" folder. EOrvaneError when one cannot be written.
std::vector<std::string> WriteBuiltInTemplates(const std::string& creatorDir);
