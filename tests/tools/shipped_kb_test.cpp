// Authoring rules of the shipped knowledge base that a program can check.
#include "kb_checks.h"
#include "kb_source.h"
#include "search/kb_lines.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

using namespace symptora;
using namespace symptora::kbtool;

namespace {

// Marks a line of the S section that points to another pathology instead of naming a sign, as in
// "Pathologie : Scarlatine".
const QString kAssociation = QStringLiteral("Pathologie : ");

// Holds the parsed source tree of the shipped base, shared by all tests of the suite. The tests
// only read it, so their order does not matter; a test that changed it would affect the ones that
// run later.
class ShippedKb : public testing::Test {
protected:
    // Runs once before the first test, so the whole tree is read a single time instead of once per
    // test.
    static void SetUpTestSuite() {
        QList<SourceError> errors;
        sources = new KbSources(readKbSources(QStringLiteral(SYMPTORA_SOURCE_DIR "/kb"), errors));
        // The message is built only when the assertion fails, so first() is not called on an empty
        // list.
        ASSERT_TRUE(errors.isEmpty()) << errors.first().toString().toStdString();
    }
    static void TearDownTestSuite() { delete sources; }

    // Static because gtest creates a new fixture object for each test and calls the suite
    // functions without any object.
    static KbSources* sources;
};

KbSources* ShippedKb::sources = nullptr;

// At least minimum pathologies, and each required name among them; a pathology named more
// precisely keeps the listed name among its search words.
void expectCovered(const KbSources& sources, const QStringList& required, qsizetype minimum) {
    // A set, so two files with the same pathology name count once towards the minimum.
    QSet<QString> names;
    QStringList searchWords;
    for (const PathologySource& p : sources.pathologies) {
        names.insert(p.name.text);
        searchWords.append(p.searchWords.text);
    }
    EXPECT_GE(names.size(), minimum);
    // The line break keeps a required name from matching across the end of one pathology's search
    // words and the start of the next.
    const QString allSearchWords = searchWords.join(u'\n');
    for (const QString& name : required) {
        // A pathology name must match exactly, while the search words are tested as a substring
        // without regard to case, though accents still count. A search text "crise de grippe"
        // would therefore cover the required "Grippe".
        EXPECT_TRUE(names.contains(name) || allSearchWords.contains(name, Qt::CaseInsensitive))
            << name.toStdString();
    }
}

TEST_F(ShippedKb, coversTheGeneralPracticeList) {
    // The compiler joins adjacent literals, so a name may run over two of them, as "Pneumothorax "
    // and "spontané;" do. Only the semicolon separates names: leaving one out at the end of a
    // literal merges two names into one that no pathology has. The last name takes none, because
    // the empty entry after it would match everything and check nothing.
    const QStringList required =
        QString::fromUtf8(
            "Rhinopharyngite aiguë;Angine virale;Angine streptococcique;Sinusite maxillaire aiguë;"
            "Otite moyenne aiguë;Otite externe;Laryngite aiguë;Laryngite striduleuse de "
            "l'enfant;Grippe;"
            "COVID-19;Bronchite aiguë;Bronchiolite du nourrisson;Pneumonie aiguë communautaire;"
            "Crise d'asthme;Exacerbation de BPCO;Coqueluche;Embolie pulmonaire;Pneumothorax "
            "spontané;"
            "Tuberculose pulmonaire;Rhinite allergique;Mononucléose infectieuse;Cancer bronchique;"
            "Hypertension artérielle;Angor stable;Infarctus du myocarde;Insuffisance cardiaque;"
            "Fibrillation atriale;Péricardite aiguë;Thrombose veineuse profonde;"
            "Insuffisance veineuse chronique;Artériopathie oblitérante des membres inférieurs;"
            "Hypotension orthostatique;Malaise vagal;Endocardite infectieuse;Dissection aortique;"
            "Gastro-entérite aiguë;Reflux gastro-œsophagien;Ulcère gastroduodénal;"
            "Dyspepsie fonctionnelle;Appendicite aiguë;Cholécystite aiguë;Colique hépatique;"
            "Pancréatite aiguë;Hépatite A;Cirrhose;Syndrome de l'intestin irritable;"
            "Constipation chronique;Crise hémorroïdaire;Fissure anale;Sigmoïdite diverticulaire;"
            "Occlusion intestinale;Cancer colorectal;Maladie cœliaque;Maladie de Crohn;"
            "Rectocolite hémorragique;Toxi-infection alimentaire;Hernie inguinale;Cystite aiguë;"
            "Pyélonéphrite aiguë;Colique néphrétique;Prostatite aiguë;"
            "Hypertrophie bénigne de la prostate;Insuffisance rénale chronique;Urétrite;"
            "Grossesse extra-utérine;Vaginose bactérienne;Candidose vulvovaginale;Dysménorrhée;"
            "Endométriose;Ménopause;Salpingite aiguë;Torsion d'annexe;Cancer du sein;Migraine;"
            "Céphalée de tension;Accident vasculaire cérébral;Accident ischémique transitoire;"
            "Crise d'épilepsie;Maladie de Parkinson;Lombosciatique;Syndrome du canal carpien;"
            "Paralysie faciale périphérique;Méningite aiguë;Vertige paroxystique positionnel bénin;"
            "Névralgie du trijumeau;Maladie d'Alzheimer;Sclérose en plaques;Hémorragie méningée;"
            "Épisode dépressif majeur;Trouble anxieux généralisé;Attaque de panique;"
            "Insomnie chronique;Syndrome de sevrage alcoolique;Lombalgie commune;Cervicalgie "
            "commune;"
            "Gonarthrose;Polyarthrite rhumatoïde;Crise de goutte;"
            "Tendinopathie de la coiffe des rotateurs;Entorse de la cheville;"
            "Pseudopolyarthrite rhizomélique;Maladie de Horton;Spondylarthrite ankylosante;"
            "Fibromyalgie;Épicondylite latérale;Fracture du col du fémur;Diabète de type 2;"
            "Acidocétose diabétique;Hypothyroïdie;Maladie de Basedow;Hypoglycémie;Anémie "
            "ferriprive;"
            "Carence en vitamine B12;Eczéma atopique;Psoriasis;Urticaire aiguë;Zona;Varicelle;"
            "Impétigo;Érysipèle;Acné;Dermatophytose cutanée;Gale;Herpès labial;Mélanome;Rosacée;"
            "Pédiculose du cuir chevelu;Dermite séborrhéique;Onychomycose;Conjonctivite "
            "infectieuse;"
            "Conjonctivite allergique;Orgelet;Glaucome aigu par fermeture de l'angle;"
            "Uvéite antérieure;Rougeole;Rubéole;Scarlatine;Oreillons;Exanthème subit;"
            "Syndrome pieds-mains-bouche;Mégalérythème épidémique;Oxyurose;Maladie de Lyme;"
            "Paludisme;Primo-infection VIH;Syphilis;Convulsion fébrile;"
            "Invagination intestinale aiguë;Sténose hypertrophique du pylore;"
            "Déshydratation aiguë du nourrisson;Purpura thrombopénique immunologique;Lymphome;"
            "Leucémie aiguë;Choc anaphylactique;Intoxication au monoxyde de carbone;Coup de "
            "chaleur")
            .split(u';');
    // The minimum counts every distinct pathology of the base, not just the ones listed above.
    expectCovered(*sources, required, 200);
}

// The conditions and emergencies a French general practice meets that the first edition lacked.
TEST_F(ShippedKb, coversTheMissingConditionsAndEmergencies) {
    // Follows the same format as the list above: semicolons between names, none after the last,
    // and names that may continue in the next literal.
    const QStringList required =
        QString::fromUtf8(
            "Extrasystoles;Rétrécissement aortique;Bloc auriculo-ventriculaire;"
            "Ischémie aiguë de membre;Anévrisme de l'aorte abdominale;"
            "Thrombose veineuse superficielle;Syndrome de Raynaud;Polyneuropathie;"
            "Tremblement essentiel;Encéphalite;Tumeur cérébrale;Céphalée par abus médicamenteux;"
            "Syndrome de Guillain-Barré;Syndrome de la queue de cheval;Compression médullaire;"
            "Traumatisme crânien;Hématome intracrânien;Syndrome confusionnel du sujet âgé;"
            "Névralgie cervico-brachiale;Dyslipidémie;Hémorragie digestive haute;"
            "Rétention aiguë d'urine;Insuffisance rénale aiguë;Angiocholite;Péritonite aiguë;"
            "Ischémie mésentérique;Incontinence urinaire;Dysfonction érectile;"
            "Abcès de la marge anale;Fistule anale;Colite à Clostridioides difficile;"
            "Hépatite B chronique;Hépatite C chronique;Diarrhée du voyageur;Cancer de la vessie;"
            "Cancer du rein;Cancer du pancréas;Cancer de l'estomac;Hydrocèle;Phimosis;Fécalome;"
            "Obésité;Thyroïdite subaiguë;Thyroïdite du post-partum;Hyponatrémie;Hypercalcémie;"
            "Myélome multiple;Hémochromatose;Leucémie lymphoïde chronique;Drépanocytose;Furoncle;"
            "Abcès cutané;Panaris;Ongle incarné;Plaie cutanée;Morsure;Brûlure;Toxidermie grave;"
            "Dermohypodermite nécrosante;Molluscum contagiosum;Pityriasis rosé;Pityriasis "
            "versicolor;"
            "Kératose actinique;Carcinome épidermoïde cutané;Urticaire chronique;Purpura fulminans;"
            "Grossesse débutante;Fausse couche spontanée;Pré-éclampsie;Diabète gestationnel;"
            "Dépression du post-partum;Fibrome utérin;Cancer de l'endomètre;Cancer de l'ovaire;"
            "Kyste ovarien;Syndrome des ovaires polykystiques;Adénofibrome du sein;Kyste du sein;"
            "Bartholinite;Herpès génital;Condylomes;Trouble de l'usage de l'alcool;"
            "Dépendance tabagique;Trouble de l'adaptation;Deuil pathologique;Crise suicidaire;"
            "Intoxication médicamenteuse volontaire;Épisode psychotique aigu;Anorexie mentale;"
            "Boulimie;Ostéoporose;Tassement vertébral ostéoporotique;Arthrite septique;"
            "Chondrocalcinose;Capsulite rétractile;Aponévrosite plantaire;Lésion méniscale;"
            "Entorse du genou;Fracture du poignet;Tendinopathie d'Achille;"
            "Rupture du tendon d'Achille;Tendinopathie du moyen fessier;Rhizarthrose;"
            "Rhumatisme psoriasique;Douleur thoracique pariétale;Lupus érythémateux systémique;"
            "Sepsis;Fièvre du nourrisson de moins de 3 mois;Maladie de Kawasaki;Purpura rhumatoïde;"
            "Synovite aiguë transitoire de hanche;Épiphysiolyse fémorale supérieure;"
            "Ostéochondrite primitive de hanche;Pronation douloureuse;Maltraitance de l'enfant;"
            "Syndrome du bébé secoué;Allergie aux protéines du lait de vache;Énurésie;Asthme;"
            "BPCO stable;Maladie de Ménière;Surdité brusque;Phlegmon périamygdalien;Épiglottite;"
            "Corps étranger des voies aériennes;Corps étranger de l'oreille;Corps étranger cornéen;"
            "Blépharite;Sécheresse oculaire;Décollement de rétine;"
            "Occlusion de l'artère centrale de la rétine;Cataracte;"
            "Dégénérescence maculaire liée à l'âge;Abcès dentaire;Cellulite faciale;Aphtose "
            "buccale;"
            "Cancer des voies aérodigestives supérieures")
            .split(u';');
    // Reads the same sources as the previous test, so this higher minimum is the one that binds.
    // Removing pathologies can fail here even when every listed name is still covered.
    expectCovered(*sources, required, 450);
}

// A pathology may have no "*": a star belongs only where the sign's absence rules it out.
TEST_F(ShippedKb, everyPathologyHasEnoughSigns) {
    for (const PathologySource& p : sources->pathologies) {
        // Links to other pathologies do not count: eight signs and two "Pathologie : " lines give
        // 8 and pass, while seven signs and three such lines give 7 and fail.
        int signs = 0;
        for (const SourceLine& line : p.signs) {
            // Looks for the marker anywhere in the line, so text in front of it does not turn a
            // link into a sign.
            signs += line.text.contains(kAssociation) ? 0 : 1;
        }
        // EXPECT lets the loop go on, so one run names every file that falls short.
        EXPECT_GE(signs, 8) << p.file.toStdString();
        // Search words are required of every pathology; expectCovered also relies on them for
        // names that are listed under a more precise title.
        EXPECT_FALSE(p.searchWords.text.isEmpty()) << p.file.toStdString();
    }
}

TEST_F(ShippedKb, everySignSelectsSomePathology) {
    // A sign is entered as a "contains" test, so a generic sign is used through its specific ones.
    QStringList signTexts;
    for (const PathologySource& p : sources->pathologies) {
        for (const SourceLine& line : p.signs) {
            signTexts.append(line.text);
        }
    }
    // Joined into one text so that each vocabulary row needs a single search; the line breaks keep
    // two neighbouring signs from forming a false match.
    const QString allSigns = signTexts.join(u'\n');
    for (const VocabularyRow& row : sources->signs) {
        // "Toux" counts as used as soon as some pathology lists "Toux sèche". Taking a sign out of
        // the last pathology that holds it therefore means removing its vocabulary row too. The
        // test goes one way only: it does not look for pathology signs that the vocabulary lacks.
        EXPECT_TRUE(allSigns.contains(row.s, Qt::CaseInsensitive))
            << "unused sign " << row.s.toStdString();
    }
}

TEST_F(ShippedKb, examResultsBelongToTheirExam) {
    // Groups the vocabulary by exam, so a result is accepted only with the exam it was listed for,
    // not because some other exam has a result of the same name.
    QHash<QString, QSet<QString>> resultsByExam;
    for (const VocabularyRow& row : sources->exams) {
        // Every exam row must hold both an exam and a result, as in "TDR : Positif"; the spaces
        // around the colon are part of the separator.
        EXPECT_TRUE(row.s.contains(QStringLiteral(" : "))) << row.s.toStdString();
        // The index operator creates an empty set the first time an exam is seen, and later rows
        // add to it.
        resultsByExam[GetEC(row.s)].insert(GetECResult(row.s));
    }
    for (const PathologySource& p : sources->pathologies) {
        for (const SourceLine& line : p.exams) {
            // A lone "0" is how a source says that the pathology has no exams, so it has no result
            // to look up.
            if (line.text != u"0") {
                // value() returns an empty set for an unknown exam, so such a line fails the check
                // without adding a key to the table. The line goes through GetSC before its result
                // is taken, which the vocabulary rows above do not need.
                EXPECT_TRUE(
                    resultsByExam.value(GetEC(line.text)).contains(GetECResult(GetSC(line.text))))
                    << p.file.toStdString() << ':' << line.line;
            }
        }
    }
}

} // namespace
