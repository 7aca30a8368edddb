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

// A refusal whose reply held no words of the server's own.
inline constexpr const char* refusedNoSuchMember =
    "Servern tog inte emot poängen: det finns ingen medlem med det användarnamnet. Bli medlem på portalen eller "
    "rätta namnet och försök igen./The server refused the score: there is no member with that user name. Join "
    "the portal or correct the name, then try again.";
inline constexpr const char* refusedWrongPassword =
    "Servern tog inte emot poängen: lösenordet är fel. Rätta det och försök igen./The server refused the score: "
    "the password is wrong. Correct it, then try again.";
inline constexpr const char* refusedCannotConnect =
    "Servern tog inte emot poängen. Läs hjälpsidan om att ansluta spelet och försök igen./The server refused the "
    "score. Read the help page on connecting the game, then try again.";
// Around the code, twice: "…(svar 7)…/…(answer 7)…".
inline constexpr const char* refusedCodeStart = "Servern tog inte emot poängen (svar ";
inline constexpr const char* refusedCodeMiddle =
    "). Försök igen senare eller fråga portalens ägare./The server refused the score (answer ";
inline constexpr const char* refusedCodeEnd = "). Try again later, or ask the portal's owner.";

inline constexpr const char* userNameTooLong = "Användarnamnet är för långt/The user name is too long";
inline constexpr const char* passwordTooLong = "Lösenordet är för långt/The password is too long";

} // namespace vk::registrationText
