// The addresses a designed window's "Open URL" action may hand to the
// desktop. The address comes from a file inside a screensaver that people
// pass around, so only web pages (http, https) and mail addresses (mailto)
// are opened; a program, a local file or any other kind of address is not,
// nor a mail address whose fields ask for more than a subject, a body and
// copies (cc, bcc).
#pragma once

#include <QUrl>
#include <string>

// The address to open for an action's parameter: blanks and line ends
// around it are ignored, and one without a scheme ("www.example.com",
// "example.com:8080/x") gets "http://" in front. An invalid QUrl when it is
// refused: another scheme, no host for a web page, no recipient for mail,
// a mail field other than subject, body, cc and bcc.
QUrl OpenableAddress(const std::string& parameter);
