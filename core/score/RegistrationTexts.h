// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The registration's texts as the player sees them, Swedish first.

namespace vk::registrationText {

inline constexpr const char* promptCaption = "Registrera/Register";
inline constexpr const char* promptQuestion =
    "Vill du skicka din highscore till Internet?\r\n\r\nWould You like to submit your highscore to the Internet??";
inline constexpr const char* yes = "Ja/Yes";
inline constexpr const char* no = "Nej/No";

// Followed by the best score in decimal and ")".
inline constexpr const char* loginCaptionStart = "Registrera din poäng/Register your score (";
inline constexpr const char* userNameGroup = "Användarnamn/Username (e-mail)";
inline constexpr const char* passwordGroup = "Lösenord/Password";
inline constexpr const char* ok = "OK";
inline constexpr const char* cancel = "Avbryt/Cancel";
inline constexpr const char* newUser = "Ny Användare/New User";
inline constexpr const char* sending = "Skickar/Sending...";
inline constexpr const char* tryAgain = "Försök igen/Try again";

// The spelling of the English half is the game's own.
inline constexpr const char* registered = "Din poäng har registrerats/Your score has been registred";
inline constexpr const char* registeredCaption = "Reg OK";

inline constexpr const char* userNameTooLong = "Användarnamnet är för långt/The user name is too long";
inline constexpr const char* passwordTooLong = "Lösenordet är för långt/The password is too long";

} // namespace vk::registrationText
