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

const QString kAssociation = QStringLiteral("Pathologie : ");

class ShippedKb : public testing::Test {
protected:
    static void SetUpTestSuite() {
        QList<SourceError> errors;
        sources = new KbSources(readKbSources(QStringLiteral(SYMPTORA_SOURCE_DIR "/kb"), errors));
        ASSERT_TRUE(errors.isEmpty()) << errors.first().toString().toStdString();
    }
    static void TearDownTestSuite() { delete sources; }

    static KbSources* sources;
};

KbSources* ShippedKb::sources = nullptr;

TEST_F(ShippedKb, coversTheGeneralPracticeList) {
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
    QSet<QString> names;
    QStringList searchWords;
    for (const PathologySource& p : sources->pathologies) {
        names.insert(p.name.text);
        searchWords.append(p.searchWords.text);
    }
    EXPECT_GE(names.size(), 200);
    for (const QString& name : required) {
        // A pathology named more precisely keeps the listed name among its search words.
        const bool found =
            names.contains(name) || searchWords.join(u'\n').contains(name, Qt::CaseInsensitive);
        EXPECT_TRUE(found) << name.toStdString();
    }
}

// A pathology may have no "*": a star belongs only where the sign's absence rules it out.
TEST_F(ShippedKb, everyPathologyHasEnoughSigns) {
    for (const PathologySource& p : sources->pathologies) {
        int signs = 0;
        for (const SourceLine& line : p.signs) {
            signs += line.text.contains(kAssociation) ? 0 : 1;
        }
        EXPECT_GE(signs, 8) << p.file.toStdString();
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
    const QString allSigns = signTexts.join(u'\n');
    for (const VocabularyRow& row : sources->signs) {
        EXPECT_TRUE(allSigns.contains(row.s, Qt::CaseInsensitive))
            << "unused sign " << row.s.toStdString();
    }
}

TEST_F(ShippedKb, examResultsBelongToTheirExam) {
    QHash<QString, QSet<QString>> resultsByExam;
    for (const VocabularyRow& row : sources->exams) {
        EXPECT_TRUE(row.s.contains(QStringLiteral(" : "))) << row.s.toStdString();
        resultsByExam[GetEC(row.s)].insert(GetECResult(row.s));
    }
    for (const PathologySource& p : sources->pathologies) {
        for (const SourceLine& line : p.exams) {
            if (line.text != u"0") {
                EXPECT_TRUE(
                    resultsByExam.value(GetEC(line.text)).contains(GetECResult(GetSC(line.text))))
                    << p.file.toStdString() << ':' << line.line;
            }
        }
    }
}

} // namespace
