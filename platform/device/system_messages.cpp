// The system message texts of the six languages, kept exactly as the device showed them.
// Invariant: every column has all eight entries (Czech shows the English please-wait).
#include "platform/device/system_messages.h"

namespace {

using Column = const char16_t* const[SystemMessage::kCount];

// The position in every column is the message index that getSystemMessage uses, so all six columns
// must list the same messages in the same order. The last entry is a format string that takes one
// double through %.2f. A column that is given fewer strings than kCount gets null entries, and
// getSystemMessage reports those as NULL.
constexpr Column kEnglish = {
    u"Game installed.\nDo you want to launch it?",
    u"Could not launch the game.\nPlease launch it from Games folder.",
    u"Notice",
    u"Are you sure you want to quit?",
    u"Could not free the required memory to run the game.\nPlease try closing all running applications and launch the game again.",
    u"Do you want to keep your saved data?",
    u"Please wait",
    u"Cannot install the game. You need at least %.2f MB of free storage space on the device to install the game.",
};

// Same order as kEnglish, with index 6 kept in English.
constexpr Column kCzech = {
    u"Hra nainstalována.\nChceš ji spustit?",
    u"Nepodarilo se spustit hru.\nSpust ji z adresáre her.",
    u"Poznámka",
    u"Chceš doopravdy skoncit?",
    u"Uvolnení potrebné pameti se nezdarilo.\nZkus zavrít všechny aplikace a spustit hru znovu.",
    u"Chceš zachovat svá uložená data?",
    u"Please wait",
    u"Nelze nainstalovat hru. Potrebuješ alespon %.2f MB volného místa v telefonu pro instalaci hry.",
};

// Same order as kEnglish; index 6 here is Bitte warten.
constexpr Column kGerman = {
    u"Das Spiel ist installiert.\nMöchtest du es jetzt starten?",
    u"Spiel konnte nicht gestartet werden.\nVersuche, es vom Spiele-Ordner aus zu starten.",
    u"Hinweis",
    u"Wirklich beenden?",
    u"Es gibt nicht genügend freien Speicherplatz für das Spiel.\nBeende bitte alle Anwendungen und starte das Spiel erneut.",
    u"Möchtest du deine gespeicherten Daten behalten?",
    u"Bitte warten",
    u"Cannot install the game. You need at least %.2f of free storage space.",
};

// Same order as kEnglish; indexes 5 and 6 hold the keep-data question and the please-wait text.
constexpr Column kSpanish = {
    u"Juego instalado.\n¿Quieres ejecutarlo ahora?",
    u"No se pudo ejecutar el juego.\nPor favor ejecutalo desde la carpeta Juegos o Games.",
    u"Advertencia",
    u"¿Estas seguro que quieres salir?",
    u"No se ha podido liberar el espacio de memoria requerido para ejecutar el juego.\nPor favor, intenta cerrar todas las aplicaciones y vuelve a abrir el juego.",
    u"¿Quieres conservar tus datos guardados?",
    u"Aguarde",
    u"No puedo instalar el juego. Usted necesita de por lo menos %.2f MB de espacio de almecenamiento libre en el teléfono para poder instalarlo.",
};

constexpr Column kFrench = {
    u"Jeu installé.\nLancer le jeu?",
    u"Impossible de lancer le jeu.\nVeuillez le lancer à partir du dossier Jeux.",
    u"Avertissement",
    u"Etes-vous sûr de vouloir quitter?",
    u"Impossible de libérer la mémoire requise pour lancer le jeu.\nFermez toutes les applications en cours et relancez le jeu.",
    u"Voulez-vous conserver les données sauvegardées?",
    u"Merci de patienter",
    u"Cannot install the game. You need at least %.2f of free storage space.",
};

constexpr Column kPortuguese = {
    u"Jogo instalado.\nDeseja iniciá-lo?",
    u"Não foi possível iniciar o jogo.\nFavor iniciá-lo da pasta de jogos.",
    u"Aviso",
    u"Tenz a certeza que queres sair?",
    u"Não foi possivel obter a memória requerida para que o jogo funcione.\nPor favor, tenta fechar todas as aplicações e inicia o jogo de novo.",
    u"Queres manter os teus dados guardados?",
    u"Aguarde",
    u"Cannot install the game. You need at least %.2f of free storage space.",
};

// Stays null until selectSystemMessages runs, so any lookup made before that returns NULL.
const char16_t* const* g_table = nullptr;  // empty until selected

}  // namespace

// Only the codes 5, 7, 10, 12 and 22 pick a translated column. Every other value, including
// negative ones, selects English. A later call replaces the table, so the language can be switched
// at any time.
void selectSystemMessages(int primaryLanguage) {
    switch (primaryLanguage) {
        case 5: g_table = kCzech; break;
        case 7: g_table = kGerman; break;
        case 10: g_table = kSpanish; break;
        case 12: g_table = kFrench; break;
        case 22: g_table = kPortuguese; break;
        default: g_table = kEnglish; break;
    }
}

// Every check runs before the array is indexed. An index below 0, an index of kCount or more, no
// selected table, or a null entry each give the literal text NULL, never a null pointer. Example:
// after selectSystemMessages(7), index 6 returns Bitte warten.
const char16_t* getSystemMessage(int index) {
    if (index < 0 || index >= SystemMessage::kCount || g_table == nullptr || g_table[index] == nullptr) return u"NULL";
    return g_table[index];
}
