// Text to speech segments: spelling rules, stress, timing and the pitch contour.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>

#include "core/Random.h"
#include "engine/audio/synth/VocalSynth.h"

namespace brv::synth {
namespace {

// The kind decides what PlanSpeech makes of a phone: a stop becomes two or three segments, the
// others one. Only vowels carry stress and pitch points, and only vowels, nasals and liquids bring
// formants of their own.
enum class Kind { Vowel, Nasal, Liquid, Fricative, Aspirate, Stop };

// One row of the phone table. Rows with empty formants borrow them from a neighbouring sound in
// the last pass of PlanSpeech.
struct PhoneDef {
    std::string_view id;
    Kind kind;
    Formants from, to;   // vowels, nasals, liquids
    double length;       // seconds at rate 1
    // For a stop, a value above 0 also marks it as voiced: PlanSpeech then hums through the
    // closure and leaves out the breath after the burst.
    double voice;
    double frication;    // fricatives, and the burst of a stop
    double fricFreq;
    double fricQ;
};

// Formants of an average adult speaker; diphthongs glide from `from` to `to`.
constexpr PhoneDef phones[] = {
    {"a", Kind::Vowel, {730, 1090, 2440}, {730, 1090, 2440}, 0.10, 1, 0, 0, 0},
    {"ae", Kind::Vowel, {660, 1720, 2410}, {660, 1720, 2410}, 0.10, 1, 0, 0, 0},
    {"e", Kind::Vowel, {530, 1840, 2480}, {530, 1840, 2480}, 0.09, 1, 0, 0, 0},
    {"i", Kind::Vowel, {280, 2250, 2950}, {280, 2250, 2950}, 0.10, 1, 0, 0, 0},
    {"ih", Kind::Vowel, {390, 1990, 2550}, {390, 1990, 2550}, 0.08, 1, 0, 0, 0},
    {"o", Kind::Vowel, {570, 840, 2410}, {570, 840, 2410}, 0.10, 1, 0, 0, 0},
    {"u", Kind::Vowel, {310, 870, 2240}, {310, 870, 2240}, 0.10, 1, 0, 0, 0},
    {"uh", Kind::Vowel, {620, 1190, 2390}, {620, 1190, 2390}, 0.08, 1, 0, 0, 0},
    {"er", Kind::Vowel, {490, 1350, 1690}, {490, 1350, 1690}, 0.11, 1, 0, 0, 0},
    {"ai", Kind::Vowel, {730, 1090, 2440}, {390, 1990, 2550}, 0.15, 1, 0, 0, 0},
    {"ei", Kind::Vowel, {530, 1840, 2480}, {300, 2200, 2900}, 0.14, 1, 0, 0, 0},
    {"au", Kind::Vowel, {730, 1090, 2440}, {440, 1020, 2240}, 0.15, 1, 0, 0, 0},
    {"oi", Kind::Vowel, {570, 840, 2410}, {390, 1990, 2550}, 0.15, 1, 0, 0, 0},
    {"ou", Kind::Vowel, {530, 900, 2400}, {330, 870, 2240}, 0.14, 1, 0, 0, 0},
    {"m", Kind::Nasal, {280, 1000, 2200}, {280, 1000, 2200}, 0.065, 0.45, 0, 0, 0},
    {"n", Kind::Nasal, {280, 1700, 2500}, {280, 1700, 2500}, 0.06, 0.45, 0, 0, 0},
    {"ng", Kind::Nasal, {280, 2000, 2700}, {280, 2000, 2700}, 0.07, 0.4, 0, 0, 0},
    {"l", Kind::Liquid, {360, 1300, 2700}, {360, 1300, 2700}, 0.055, 0.7, 0, 0, 0},
    {"r", Kind::Liquid, {420, 1300, 1600}, {420, 1300, 1600}, 0.06, 0.7, 0, 0, 0},
    {"w", Kind::Liquid, {300, 700, 2200}, {300, 700, 2200}, 0.05, 0.7, 0, 0, 0},
    {"y", Kind::Liquid, {280, 2200, 3000}, {280, 2200, 3000}, 0.05, 0.7, 0, 0, 0},
    {"s", Kind::Fricative, {}, {}, 0.085, 0, 0.5, 6500, 2.5},
    {"z", Kind::Fricative, {}, {}, 0.075, 0.45, 0.3, 6000, 2.5},
    {"sh", Kind::Fricative, {}, {}, 0.09, 0, 0.55, 2700, 2.0},
    {"zh", Kind::Fricative, {}, {}, 0.075, 0.45, 0.35, 2700, 2.0},
    {"f", Kind::Fricative, {}, {}, 0.08, 0, 0.22, 4500, 0.6},
    {"v", Kind::Fricative, {}, {}, 0.06, 0.5, 0.12, 4000, 0.6},
    {"th", Kind::Fricative, {}, {}, 0.07, 0, 0.16, 5000, 0.6},
    {"dh", Kind::Fricative, {}, {}, 0.05, 0.45, 0.1, 4500, 0.6},
    {"h", Kind::Aspirate, {}, {}, 0.055, 0, 0, 0, 0},
    {"p", Kind::Stop, {}, {}, 0.045, 0, 0.6, 900, 0.8},
    {"t", Kind::Stop, {}, {}, 0.045, 0, 0.7, 4500, 1.2},
    {"k", Kind::Stop, {}, {}, 0.05, 0, 0.7, 1900, 1.5},
    {"b", Kind::Stop, {}, {}, 0.03, 0.15, 0.3, 900, 0.8},
    {"d", Kind::Stop, {}, {}, 0.03, 0.15, 0.35, 4000, 1.2},
    {"g", Kind::Stop, {}, {}, 0.035, 0.15, 0.35, 1900, 1.5},
};

// A linear search for the exact id. The pointer leads into the constant table, so it stays valid
// for as long as the program runs.
const PhoneDef* Find(std::string_view id) {
    for (const PhoneDef& p : phones)
        if (p.id == id) return &p;
    return nullptr;
}

// A phone as used in one word. At most one phone of a word is marked as stressed, and SplitPhrases
// does that, not the spelling rules.
struct Phone {
    const PhoneDef* def;
    // Multiplies the table length: the short t that opens "ch" has 0.6, so 0.045 s becomes 0.027 s
    // at rate 1.
    double length = 1.0;  // factor
    bool stressed = false;
};

// Words our spelling rules get wrong, and the short words that carry no stress.
const std::map<std::string, std::string, std::less<>>& Exceptions() {
    // Keys have to be lower case and without apostrophes, because SplitPhrases hands words over in
    // that form. Values are phone ids with one space between them, which WordPhones splits again.
    static const std::map<std::string, std::string, std::less<>> words = {
        {"a", "uh"}, {"again", "uh g e n"}, {"are", "a r"}, {"bold", "b ou l d"}, {"cold", "k ou l d"},
        {"come", "k uh m"}, {"do", "d u"}, {"done", "d uh n"}, {"eye", "ai"}, {"give", "g ih v"},
        {"gold", "g ou l d"}, {"golden", "g ou l d e n"}, {"gone", "g o n"}, {"have", "h ae v"}, {"here", "h i r"},
        {"hold", "h ou l d"}, {"i", "ai"}, {"is", "ih z"}, {"key", "k i"}, {"knight", "n ai t"}, {"live", "l ih v"},
        {"love", "l uh v"}, {"now", "n au"}, {"of", "uh v"}, {"oh", "ou"}, {"old", "ou l d"}, {"once", "w uh n s"},
        {"one", "w uh n"}, {"potion", "p ou sh uh n"}, {"said", "s e d"}, {"says", "s e z"}, {"some", "s uh m"},
        {"sword", "s o r d"}, {"the", "dh uh"}, {"there", "dh e r"}, {"they", "dh ei"}, {"this", "dh ih s"},
        {"that", "dh ae t"}, {"then", "dh e n"}, {"them", "dh e m"}, {"to", "t u"}, {"treasure", "t r e zh er"},
        {"was", "w uh z"}, {"were", "w er"}, {"what", "w uh t"}, {"where", "w e r"}, {"who", "h u"},
        {"you", "y u"}, {"your", "y o r"}, {"ah", "a"}, {"uh", "uh"}, {"huzzah", "h uh z a"}, {"yes", "y e s"},
        {"dead", "d e d"}, {"head", "h e d"}, {"dread", "d r e d"}, {"ready", "r e d i"}, {"ahead", "uh h e d"},
        {"instead", "ih n s t e d"}, {"heavy", "h e v i"}, {"bread", "b r e d"}, {"breath", "b r e th"},
        {"death", "d e th"}, {"great", "g r ei t"}, {"break", "b r ei k"}, {"bus", "b uh s"}, {"us", "uh s"},
    };
    return words;
}

// Compares the cleaned word, so "it's" arrives as "its" and matches. An unlisted word has its
// first vowel stressed.
bool Unstressed(std::string_view word) {
    static constexpr std::string_view list[] = {"a", "an", "the", "to", "of", "and", "or", "in", "on", "at", "for",
                                                "is", "it", "we", "you", "my", "me", "be", "as", "but", "so",
                                                "with", "from", "are", "was", "his", "her", "your", "our", "its",
                                                "i", "this", "that", "by", "up"};
    return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

bool IsVowelLetter(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u'; }

// An id missing from the table adds nothing and reports nothing, so a misspelt id in a rule or in
// Exceptions simply loses that sound.
void Push(std::vector<Phone>& out, std::string_view id, double length = 1.0) {
    if (const PhoneDef* def = Find(id)) out.push_back(Phone{def, length, false});
}

// Spelling to phones, by a handful of English-ish rules.
std::vector<Phone> WordPhones(const std::string& w) {
    std::vector<Phone> out;
    // Only the whole word matches, and then no spelling rule is applied. "head" is listed, but
    // "heads" goes through the rules and comes out as h i d z, so inflected forms need entries of
    // their own.
    if (auto it = Exceptions().find(w); it != Exceptions().end()) {
        size_t pos = 0;
        const std::string& list = it->second;
        while (pos < list.size()) {
            size_t end = list.find(' ', pos);
            if (end == std::string::npos) end = list.size();
            Push(out, std::string_view(list).substr(pos, end - pos));
            // After the last id this moves one past the end of the list, which ends the loop.
            pos = end + 1;
        }
        return out;
    }
    const size_t n = w.size();
    // Reading past the end gives '\0', which is no vowel letter, so rules that ask for "no vowel
    // next" also match at the end of the word.
    auto at = [&](size_t i) { return i < n ? w[i] : '\0'; };
    auto starts = [&](size_t i, std::string_view s) { return w.compare(i, s.size(), s) == 0; };
    // Set by any of a, e, i, o, u in the word, with y not counted. It settles a final y: "my" ends
    // in "ai", "holy" in "i".
    bool hasOtherVowel = false;
    for (char c : w)
        if (IsVowelLetter(c)) hasOtherVowel = true;
    size_t i = 0;
    // The first rule that fits wins, and it has to move i forward before it continues. Longer
    // spellings therefore stand before the shorter ones they contain, and the single letters come
    // last.
    while (i < n) {
        const char c = w[i];
        // Runs of one vowel letter are drawn-out shouts: "aaargh", "nooo".
        if (IsVowelLetter(c)) {
            size_t run = 1;
            while (at(i + run) == c) ++run;
            // A double e or o is left to the "ee" and "oo" rules below, so those two letters need
            // a run of three to count as a shout.
            if (run >= 3 || (run == 2 && (c == 'a' || c == 'i' || c == 'u'))) {
                static constexpr std::string_view longSound[5] = {"a", "i", "ai", "ou", "u"};
                const size_t k = std::string_view("aeiou").find(c);
                // "nooo" has a run of 3, so the factor is 1 + 0.7 * 2 = 2.4 and "ou" lasts 0.14 *
                // 2.4 = 0.336 s at rate 1. Runs above 5 count as 5, which caps the factor at 3.8.
                Push(out, longSound[k], 1.0 + 0.7 * double(std::min<size_t>(run, 5) - 1));
                i += run;
                continue;
            }
        }
        if (starts(i, "eigh")) { Push(out, "ei"); i += 4; continue; }
        if (starts(i, "igh")) { Push(out, "ai"); i += 3; continue; }
        // Has to come before "ch": otherwise the t of "catch" would sound once by itself and again
        // as the start of "ch".
        if (starts(i, "tch")) { Push(out, "t", 0.6); Push(out, "sh"); i += 3; continue; }
        if (starts(i, "sh")) { Push(out, "sh"); i += 2; continue; }
        if (starts(i, "ch")) { Push(out, "t", 0.6); Push(out, "sh"); i += 2; continue; }
        // The rules give only the unvoiced sound. The voiced "dh" of "this" or "they" comes from
        // Exceptions alone.
        if (starts(i, "th")) { Push(out, "th"); i += 2; continue; }
        if (starts(i, "ph")) { Push(out, "f"); i += 2; continue; }
        // The g gets no sound of its own, even inside a word: "finger" becomes f ih ng er.
        if (starts(i, "ng")) { Push(out, "ng"); i += 2; continue; }
        if (starts(i, "nk")) { Push(out, "ng"); Push(out, "k"); i += 2; continue; }
        if (starts(i, "ck")) { Push(out, "k"); i += 2; continue; }
        if (starts(i, "qu")) { Push(out, "k"); Push(out, "w"); i += 2; continue; }
        if (starts(i, "wh")) { Push(out, "w"); i += 2; continue; }
        if (i == 0 && starts(i, "wr")) { Push(out, "r"); i += 2; continue; }
        if (i == 0 && starts(i, "kn")) { Push(out, "n"); i += 2; continue; }
        // Sounded at the start, as in "ghost", and silent elsewhere. The "igh" rule above has
        // already taken the gh of "night".
        if (starts(i, "gh")) { if (i == 0) Push(out, "g"); i += 2; continue; }
        if (starts(i, "ee") || starts(i, "ea")) { Push(out, "i", 1.3); i += 2; continue; }
        // "pie" ends in "ai", while "field" has "i" in the middle.
        if (starts(i, "ie")) { Push(out, i + 2 == n ? "ai" : "i"); i += 2; continue; }
        if (starts(i, "oo")) { Push(out, "u", 1.2); i += 2; continue; }
        if (starts(i, "ow")) {
            // The long o needs the end of the word and one of these letters before it: "slow"
            // gives s l ou, "town" gives t au n. "now" would fit as well, which is why it is in
            // Exceptions.
            const bool longO = i + 2 == n && i > 0 && (w[i - 1] == 'l' || w[i - 1] == 'r' || w[i - 1] == 'h' || w[i - 1] == 'n');
            Push(out, longO ? "ou" : "au");
            i += 2;
            continue;
        }
        if (starts(i, "ou")) { Push(out, "au"); i += 2; continue; }
        if (starts(i, "ai") || starts(i, "ay") || starts(i, "ei") || starts(i, "ey")) { Push(out, "ei"); i += 2; continue; }
        if (starts(i, "oi") || starts(i, "oy")) { Push(out, "oi"); i += 2; continue; }
        if (starts(i, "oa") || (starts(i, "oe") && i + 2 == n)) { Push(out, "ou"); i += 2; continue; }
        if (starts(i, "au") || starts(i, "aw")) { Push(out, "o"); i += 2; continue; }
        if (starts(i, "ue") || starts(i, "ew") || starts(i, "ui")) { Push(out, "u"); i += 2; continue; }
        // The vowel and r merge into one sound unless a vowel letter follows: "turn" gives t er n,
        // but in "hero" the e and r stay separate.
        if ((c == 'e' || c == 'i' || c == 'u') && at(i + 1) == 'r' && !IsVowelLetter(at(i + 2))) {
            Push(out, "er", 1.2);
            i += 2;
            continue;
        }
        // "dark" gives a long a and a short r. In "care" a vowel follows the r, so the word falls
        // through to the final e rule and gets k ei r.
        if (c == 'a' && at(i + 1) == 'r' && !IsVowelLetter(at(i + 2))) { Push(out, "a", 1.3); Push(out, "r", 0.6); i += 2; continue; }
        if (c == 'o' && at(i + 1) == 'r' && !IsVowelLetter(at(i + 2))) { Push(out, "o", 1.2); Push(out, "r", 0.6); i += 2; continue; }
        if (IsVowelLetter(c)) {
            // A vowel, consonant, final e: the vowel says its name and the e is silent.
            const bool magic = i + 3 == n && w[n - 1] == 'e' && !IsVowelLetter(w[i + 1]) && (i == 0 || !IsVowelLetter(w[i - 1]));
            // Words of two letters are exempt, so "me" keeps its e, which the switch below turns
            // into "i".
            if (c == 'e' && i + 1 == n && n > 2 && hasOtherVowel) { ++i; continue; }  // silent final e
            switch (c) {
            // The final e rule comes first ("wake" has "ei"). Then all, alk, alt or a w before it
            // give the o sound, as in "ball" and "wand"; what remains is the "ae" of "hat".
            case 'a':
                if (magic) Push(out, "ei");
                else if (starts(i, "all") || starts(i, "alk") || starts(i, "alt") || (i > 0 && w[i - 1] == 'w')) Push(out, "o");
                else Push(out, "ae");
                break;
            case 'e': Push(out, magic || (n <= 3 && i + 1 == n) ? "i" : "e"); break;
            case 'i': Push(out, magic ? "ai" : "ih"); break;
            // An o at the end of a word is long, so "go" gives g ou, while "hot" keeps the short
            // o.
            case 'o': Push(out, magic || i + 1 == n ? "ou" : "o"); break;
            default: Push(out, magic || i + 1 == n ? "u" : "uh"); break;
            }
            ++i;  // a magic e is dropped as a silent final e
            continue;
        }
        if (c == 'y') {
            // "yard" starts with the consonant. A y inside a word sounds as "ih".
            if (i == 0 && IsVowelLetter(at(1))) Push(out, "y");
            else if (i + 1 == n) Push(out, hasOtherVowel ? "i" : "ai");
            else Push(out, "ih");
            ++i;
            continue;
        }
        // Single consonants; a doubled one sounds once.
        if (i > 0 && w[i - 1] == c) { ++i; continue; }
        switch (c) {
        // "ice" gives ai s, since the e softens the c even though it is silent itself.
        case 'c': Push(out, (at(i + 1) == 'e' || at(i + 1) == 'i' || at(i + 1) == 'y') ? "s" : "k"); break;
        case 'x': Push(out, "k"); Push(out, "s"); break;
        case 'j': Push(out, "d", 0.6); Push(out, "zh"); break;
        case 'q': Push(out, "k"); break;
        case 's': {
            // An s between vowel letters is voiced, so "rose" gives r ou z.
            const bool between = i > 0 && IsVowelLetter(w[i - 1]) && IsVowelLetter(at(i + 1));
            // A final s takes its voice from the letter before it: "dogs" ends in z, "cats" in s.
            // "bus" and "us" would get a z here, so they are in Exceptions.
            const bool voicedEnd = i + 1 == n && i > 0 && std::string_view("aeioubdglmnrvwy").find(w[i - 1]) != std::string_view::npos;
            Push(out, between || voicedEnd ? "z" : "s");
            break;
        }
        case 'h':
            if (IsVowelLetter(at(i + 1)) || at(i + 1) == 'y') Push(out, "h");
            break;
        case 'w':
            if (IsVowelLetter(at(i + 1)) || at(i + 1) == 'y' || at(i + 1) == 'h') Push(out, "w");
            break;
        default: {
            // The remaining consonants are their own phone ids. The terminator is needed because
            // Push receives the array as a C string; only the table pointer outlives this block.
            const char id[2] = {c, '\0'};
            Push(out, id);
            break;
        }
        }
        ++i;
    }
    return out;
}

struct Phrase {
    std::vector<std::vector<Phone>> words;
    char end = '.';       // . ! ? or , for a pause inside a sentence
    char sentence = '.';  // how the sentence holding it ends
};

// The last phrase in the list is the open one. Closing it appends a new empty phrase, and an empty
// one left at the end is removed, so text without words gives an empty list.
std::vector<Phrase> SplitPhrases(std::string_view text) {
    std::vector<Phrase> phrases(1);
    std::string word;
    auto flushWord = [&] {
        if (word.empty()) return;
        std::vector<Phone> phones = WordPhones(word);
        // A word can come out with no phones, such as a lone "h"; it is left out so that each
        // stored word has something to sound.
        if (!phones.empty()) {
            if (!Unstressed(word))
                for (Phone& p : phones)
                    if (p.def->kind == Kind::Vowel) {
                        p.stressed = true;
                        break;
                    }
            phrases.back().words.push_back(std::move(phones));
        }
        word.clear();
    };
    auto endPhrase = [&](char end) {
        // The word still being collected belongs to the phrase that is closing, so it has to be
        // stored before the phrase is tested for being empty.
        flushWord();
        if (phrases.back().words.empty()) {
            // "Oh no!!": punctuation after punctuation only sharpens the ending.
            if (phrases.size() > 1 && end != ',') phrases[phrases.size() - 2].end = end;
            return;
        }
        phrases.back().end = end;
        phrases.emplace_back();
    };
    for (char raw : text) {
        // isalpha and tolower do not accept the negative values a plain char can hold. An
        // apostrophe is skipped without ending the word, so "don't" is looked up as "dont"; digits
        // and spaces do end it.
        const unsigned char c = (unsigned char)raw;
        if (std::isalpha(c)) word += char(std::tolower(c));
        else if (raw == '\'') continue;
        else if (raw == '!' || raw == '?' || raw == '.') endPhrase(raw);
        else if (raw == ',' || raw == ';' || raw == ':' || raw == '-') endPhrase(',');
        else flushWord();
    }
    flushWord();
    if (phrases.back().words.empty()) phrases.pop_back();
    // A sentence's kind (exclaim, question) colours its comma-separated pieces too.
    char kind = '.';
    // Runs backwards because the deciding mark comes last: in "Ho, thief!" the second phrase sets
    // the kind to '!', and "Ho", which ends in a comma, inherits it.
    for (size_t i = phrases.size(); i-- > 0;) {
        if (phrases[i].end != ',') kind = phrases[i].end;
        phrases[i].sentence = kind;
    }
    return phrases;
}

// Fills in what all kinds share. Frication and aspiration are left for the caller to set, and a
// false ownFormants asks the last pass of PlanSpeech to supply from and to.
SpeechSegment Segment(double duration, const PhoneDef& def) {
    SpeechSegment s;
    s.duration = duration;
    s.from = def.from;
    s.to = def.to;
    s.ownFormants = def.kind == Kind::Vowel || def.kind == Kind::Nasal || def.kind == Kind::Liquid;
    s.voice = def.voice;
    return s;
}

}  // namespace

// Lays the phones end to end as segments while `time` keeps the running position at which pitch
// points are placed, then fills in missing formants. Every segment added must also advance `time`,
// or the pitch drifts away from the sounds. Text without words gives no segments and a length of
// 0.
SpeechPlan PlanSpeech(std::string_view text, const VoiceStyle& style, uint64_t seed) {
    SpeechPlan plan;
    const std::vector<Phrase> phrases = SplitPhrases(text);
    RandomGenerator random(seed);
    // Scales every duration, bursts and pauses included: rate 2 halves them all. The rate must not
    // be 0.
    const double pace = 1.0 / style.rate;
    double time = 0.0;
    for (size_t pi = 0; pi < phrases.size(); ++pi) {
        const Phrase& phrase = phrases[pi];
        const char end = phrase.end;
        // The exclaiming tone comes from the whole sentence and so colours its comma pieces too.
        // The question rise looks at this phrase's own mark, so in "Oh, who?" only "who" rises.
        const bool exclaim = phrase.sentence == '!';
        const bool question = end == '?';
        const bool final = end != ',';
        // Counted in advance, since both the falling tune and the longer last vowel depend on how
        // many vowels the phrase has.
        int vowels = 0;
        for (const auto& w : phrase.words)
            for (const Phone& p : w) vowels += p.def->kind == Kind::Vowel;
        int vowelIndex = 0;
        for (const auto& word : phrase.words) {
            for (size_t k = 0; k < word.size(); ++k) {
                const Phone& p = word[k];
                const PhoneDef& def = *p.def;
                // One draw for each phone, and a second one for each vowel's pitch. Adding,
                // removing or reordering draws changes all later ones for the same seed, so cached
                // renders would no longer match.
                const double jitter = random.Range(0.9f, 1.1f);
                switch (def.kind) {
                case Kind::Vowel: {
                    const bool last = vowelIndex == vowels - 1;
                    // The vowel of "Go!" at rate 1 with a jitter of 1: 0.14 * 1.35 * 1.5 * 1.1 is
                    // about 0.31 s.
                    double d = def.length * p.length * jitter * (p.stressed ? 1.35 : 1.0) * (last ? 1.5 : 1.0) *
                               (exclaim ? 1.1 : 1.0) * pace;
                    SpeechSegment s = Segment(d, def);
                    // The tune: falling through the phrase, up on stressed syllables.
                    const double progress = vowels > 1 ? double(vowelIndex) / double(vowels - 1) : 0.0;
                    // A pitch factor around 1. Leaving out the random part, a phrase of two vowels
                    // with stress on the first goes from 1.08 + 0.16 = 1.24 down to 1.08 - 0.22 =
                    // 0.86.
                    double f = 1.08 - 0.22 * progress + (p.stressed ? 0.16 : 0.0) + random.Range(-0.04f, 0.04f);
                    if (exclaim) f += 0.12 + (p.stressed ? 0.12 : 0.0);
                    double endFactor = f;
                    // A question ends at 1.4 wherever the vowel began. A statement drops by 14
                    // percent, from 0.86 to about 0.74, and a phrase ending in a comma stays
                    // level.
                    if (last && question) endFactor = 1.4;
                    else if (last && final) endFactor = f * (exclaim ? 0.82 : 0.86);
                    // Scales the distance from 1: expression 0 gives a flat voice, and 0.5 turns
                    // 1.24 into 1.12.
                    auto shape = [&](double v) { return 1.0 + (v - 1.0) * style.expression; };
                    // A sung line gets no pitch points at all.
                    if (!style.sing) {
                        // `time` is still the start of this vowel here, so the points have to be
                        // added before it advances.
                        plan.pitch.push_back({time + 0.3 * d, shape(f)});
                        if (last) plan.pitch.push_back({time + d, shape(endFactor)});
                    }
                    plan.segments.push_back(s);
                    time += d;
                    ++vowelIndex;
                    break;
                }
                case Kind::Nasal:
                case Kind::Liquid: {
                    const double d = def.length * p.length * jitter * pace;
                    plan.segments.push_back(Segment(d, def));
                    time += d;
                    break;
                }
                case Kind::Fricative: {
                    const double d = def.length * p.length * jitter * pace;
                    SpeechSegment s = Segment(d, def);
                    s.frication = def.frication;
                    s.fricFreq = def.fricFreq;
                    s.fricQ = def.fricQ;
                    plan.segments.push_back(s);
                    time += d;
                    break;
                }
                case Kind::Aspirate: {
                    const double d = def.length * p.length * jitter * pace;
                    SpeechSegment s = Segment(d, def);
                    s.aspiration = 0.6;
                    plan.segments.push_back(s);
                    time += d;
                    break;
                }
                case Kind::Stop: {
                    // Closure, burst, and for the unvoiced ones a breath of aspiration.
                    const bool voiced = def.voice > 0.0;
                    // A stop that opens a word closes for less time: t at rate 1 takes about 0.045
                    // * 0.7 = 0.0315 s. Jitter and the length factor act on the closure only, not
                    // on the burst or the breath.
                    const double closure = def.length * p.length * jitter * pace * (k == 0 ? 0.7 : 1.0);
                    SpeechSegment c = Segment(closure, def);
                    if (voiced) {
                        // Keeps the last pass from replacing these low formants with those of the
                        // next vowel. It also makes this closure a source for the voiceless sounds
                        // before it.
                        c.ownFormants = true;
                        c.from = c.to = Formants{250, 900, 2400};
                    }
                    plan.segments.push_back(c);
                    SpeechSegment b = Segment((voiced ? 0.01 : 0.014) * pace, def);
                    // Segment copied the voice from the table, 0.15 for b, d and g; the burst
                    // itself is noise only.
                    b.voice = 0.0;
                    b.frication = def.frication;
                    b.fricFreq = def.fricFreq;
                    b.fricQ = def.fricQ;
                    plan.segments.push_back(b);
                    time += closure + b.duration;
                    if (!voiced) {
                        SpeechSegment a = Segment(0.03 * pace, def);
                        a.voice = 0.0;
                        a.aspiration = 0.4;
                        plan.segments.push_back(a);
                        time += a.duration;
                    }
                    break;
                }
                }
            }
        }
        // Pauses go between phrases only, so the plan ends with its last sound.
        if (pi + 1 < phrases.size()) {
            SpeechSegment pause;
            pause.duration = (end == ',' ? 0.16 : 0.26) * pace;
            plan.segments.push_back(pause);
            time += pause.duration;
        }
    }
    // Segments with no formants of their own take the next voiced sound's (or the last one's),
    // so hisses and stops shape the vowel they lead into.
    for (size_t i = plan.segments.size(); i-- > 0;) {
        SpeechSegment& s = plan.segments[i];
        if (s.ownFormants) continue;
        const SpeechSegment* source = nullptr;
        // In "sky" the s and all three segments of the k take the start of "ai", {730, 1090,
        // 2440}. Borrowers keep ownFormants false, so borrowed values are never passed on as a
        // source.
        for (size_t j = i + 1; j < plan.segments.size() && !source; ++j)
            if (plan.segments[j].ownFormants) source = &plan.segments[j];
        if (source) {
            s.from = s.to = source->from;
            continue;
        }
        // With nothing voiced ahead, the end of the last voiced sound is used: the s of "ice" gets
        // {390, 1990, 2550}, where "ai" finishes. A text such as "shh" has no source at all and
        // keeps the empty formants of the table.
        for (size_t j = i; j-- > 0 && !source;)
            if (plan.segments[j].ownFormants) source = &plan.segments[j];
        if (source) s.from = s.to = source->to;
    }
    plan.length = time;
    return plan;
}

}  // namespace brv::synth
