// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/Texts.h"

namespace vk {

namespace {

// The sponsor's number is written with a no-break space (U+00A0), so that
// it never breaks across two lines of the dialog.
// The portal and the sponsor are fictional; the contact address lies in a
// domain reserved for examples.
constexpr DialogText texts[dialogTextCount] = {
    {"Spelregler",
     "Felringningarnas andar har stulit telefonnumret 447\u00a0447 och gömt siffrorna "
     "på spelplanen. Nu är det din uppgift att hitta numret igen. Till din hjälp "
     "har du två medhjälpare med olika förmågor: den ena är stark men långsam, "
     "den andra snabb men svag. Välj den som passar dig bäst.\n\n"
     "Siffrorna ligger gömda i lådor. En del lådor är tomma, i några finns "
     "körsbär som ger bonuspoäng, och i andra lurar fler andar. Se upp för "
     "andarna: rör de vid dig förlorar du ett av dina tre försök.\n\n"
     "När du har hittat alla sex siffrorna är nivån klar. Ju snabbare du är, "
     "desto bättre. Nästa nivå blir svårare, med en ande och en låda till.\n\n"
     "Välj medhjälpare med piltangenterna och starta med mellanslag. Gå med "
     "piltangenterna. Mellanslag slår på lådan framför dig: den spricker och "
     "går till slut upp. Den starka öppnar en låda med två slag, den snabba "
     "behöver fem.\n\n"
     "Vill du knuffa en låda, håll in piltangenten mot lådan och tryck på "
     "mellanslag. Lådan glider i väg om det är fritt bakom den, tills den "
     "stöter i en låda eller kanten; är det inte fritt får den ett slag i "
     "stället. En knuffad låda som kör över en ande gör den av med den för en "
     "stund, men nya andar kommer hela tiden.\n\n"
     "F11 växlar till helskärm och tillbaka, Esc lämnar helskärm, F1 startar "
     "ett nytt spel.\n\n"
     "Lycka till!"},
    {"Tävlingsregler",
     "För att vara med i tävlingen måste du vara medlem i Kavlo. Du blir medlem "
     "genom att fylla i formuläret på Kavlos webbplats.\n\n"
     "Registrera ditt resultat innan du stänger spelet: spelet sparar bara ditt "
     "bästa resultat så länge det är igång. Du behöver inte vara uppkopplad "
     "medan du spelar, bara när du registrerar.\n\n"
     "Under tävlingsperioden delar sponsorn ut dagspriser och veckopriser. "
     "Vinnarna presenteras på Kavlos webbplats.\n\n"
     "För att kunna vinna måste du vara bosatt i Sverige och ha lämnat riktiga "
     "medlemsuppgifter. Eventuell vinstskatt betalas av vinnaren."},
    {"Om Kavlo",
     "Kavlo är en spelportal med gratis spel. Spelen betalas av företag som vill "
     "marknadsföra sig på ett roligt sätt, så för dig som spelar kostar de "
     "ingenting.\n\n"
     "Som medlem får du nya spel så snart de kommer ut. Medlemskapet är gratis "
     "och kan sägas upp när som helst.\n\n"
     "I varje spel finns priser till dem som har registrerat de bästa "
     "resultaten.\n\n"
     "Konceptet och spelen tas fram av Kavlos egen spelredaktion.\n\n"
     "Är du ett företag som vill synas i ett spel? Skriv till oss på "
     "foretag@kavlo.example."},
    {"About Kavlo",
     "Kavlo is a game portal with free games. The games are paid for by "
     "companies that want to market themselves in an entertaining way, so they "
     "cost you nothing to play.\n\n"
     "As a member you receive new games by e-mail as soon as they are released. "
     "Membership is free and can be cancelled at any time.\n\n"
     "Every game has prizes for the best registered scores. Please note that "
     "only Swedish citizens can win prizes.\n\n"
     "The concept and the games are made by Kavlo's own games team.\n\n"
     "Would your company like a game of its own? Write to us at "
     "foretag@kavlo.example."},
    {"How to play",
     "The ghosts have hidden the number \"447\u00a0447\" in some of the boxes. Collect "
     "the whole number without letting the ghosts get you!\n\n"
     "Some boxes hold cherries, which give bonus points, and some hold more "
     "ghosts.\n\n"
     "When you have found the whole number, the level is complete. The faster "
     "you are, the higher your score.\n\n"
     "Choose your character with the cursor keys and press the space bar to "
     "start.\n\n"
     "Walk with the cursor keys. The space bar hits the box in front of you: "
     "it cracks and at last opens. The strong character opens a box with two "
     "hits, the quick one needs five.\n\n"
     "To push a box, hold the cursor key toward it and press the space bar. "
     "The box slides away if there is open space behind it, until it meets a "
     "box or the edge; if there is none, it takes a hit instead. A box that "
     "hits a ghost makes it disappear, but the ghosts come back.\n\n"
     "F11 switches to full screen and back, Esc leaves full screen, F1 starts "
     "a new game.\n\n"
     "Good luck!"},
};

} // namespace

// The result refers into a constant table that lasts for the whole run, so a caller may keep the
// reference and the two pointers in it. A row's place in the table is its selector: moving or
// inserting a row changes which text every later selector shows. dialogTextCount sizes the table,
// so it must change together with the rows: a row too many does not compile, while a row too few
// leaves a last entry with null pointers. TextDialog decodes caption and text as UTF-8, so the
// strings must stay in that encoding.
const DialogText& dialogText(int selector)
{
    // The selector is signed, so both ends are tested before it is used as an index: 4 gives the
    // last row, while 5 and -1 both give row 0. There is always a row to return, and TextDialog
    // relies on that by using the result without a check. Row 0 therefore has two roles, as the
    // text of selector 0 and as the fallback, and whatever is placed first in the table also
    // appears for a wrong selector.
    return selector >= 0 && selector < dialogTextCount ? texts[selector] : texts[0];
}

} // namespace vk
