// The system's own tables: the one row of system settings (Sys) and the
// module version rows (ModVers).
#include "zarn/db/Schema.h"

namespace {

using zarn::db::FieldDef;
using zarn::db::FieldType;
using zarn::db::SchemaRegistry;

void declareSysTables(SchemaRegistry &r)
{
    constexpr FieldType S = FieldType::String, D = FieldType::Double, I16 = FieldType::SmallInt,
                        I32 = FieldType::Integer, B = FieldType::Boolean, DT = FieldType::Date;
    struct F {
        const char *name;
        FieldType type;
        int size = 0;
    };
    const F sysFields[] = {
        // text, with the declared length in characters
        {"CSHACCT", S, 40}, {"REACCT", S, 40}, {"ARACCT", S, 40}, {"APACCT", S, 40}, {"LATEACCT", S, 40},
        {"FEDTXACCT", S, 40}, {"SLSTXACCT", S, 40}, {"RPTPDSTART", S, 4}, {"RPTPDEND", S, 4},
        {"COMPANY", S, 33}, {"ADDRESS1", S, 33}, {"ADDRESS2", S, 33}, {"CITY", S, 24}, {"ZIP", S, 30},
        {"STATE", S, 3}, {"PHONE", S, 15}, {"FAX", S, 15}, {"WADDRESS1", S, 33}, {"WADDRESS2", S, 33},
        {"WCITY", S, 33}, {"WSTATE", S, 2}, {"WZIP", S, 14}, {"FEDID", S, 15}, {"DFLTPORT", S, 4},
        {"QTYPIC", S, 9}, {"PRCPIC", S, 9}, {"ARDISCACCT", S, 40}, {"BANKNAME", S, 30},
        {"BANKBRANCH", S, 30}, {"BANKADDR", S, 30}, {"BANKCODE", S, 25}, {"BANKENCD", S, 56},
        {"GLPERIOD", S, 4}, {"APPERIOD", S, 4}, {"ARPERIOD", S, 4}, {"INVSRKACCT", S, 40},
        {"FEDID_PR", S, 11}, {"STATEID", S, 11}, {"LIABACCT", S, 40}, {"SUTAACCT", S, 40},
        {"FUTAACCT", S, 40}, {"MEDIACCT", S, 40}, {"FICAACCT", S, 40}, {"ARAGINGPD", S, 4},
        {"APAGINGPD", S, 4}, {"LOCS", S, 40}, {"EDITMASK", S, 45}, {"CSTCTRMASK", S, 15}, {"ENTMASK", S, 10},
        {"MASKCHAR", S, 1}, {"DATASET", S, 254}, {"WORDPROC", S, 70}, {"MGROVRRIDE", S, 128},
        {"INVMESSAGE", S, 254}, {"STAMESSAGE", S, 254}, {"APPMESSAGE", S, 254}, {"REMMESSAGE", S, 254},
        {"STORENUM", S, 5}, {"DATEFORMAT", S, 10}, {"ACNNUMBER", S, 15}, {"WHOLDTAXGL", S, 40},
        {"ARINVPREFX", S, 1}, {"OEREMMSG", S, 254}, {"SUSPACCT", S, 40}, {"ARHOLDACCT", S, 40},
        {"FEDTXACCTI", S, 40}, {"APHoldAcct", S, 40}, {"PtyCshAcct", S, 40}, {"SprdSheet", S, 256},
        {"PDFPath", S, 256}, {"MailTemp", S, 256}, {"XLPriceLst", S, 256}, {"PlanPath", S, 256},
        {"APDiscountAcct", S, 40},
        // floating point: counters, rates and the account layout
        {"REFERENCE", D}, {"NEXTBATCH", D}, {"VENDOR", D}, {"CUSTOMER", D}, {"ITEM", D}, {"ARLATEFEE", D},
        {"ARCUTOFF", D}, {"LATEFEEMIN", D}, {"OEQUOTE", D}, {"OEORDER", D}, {"OEINVOICE", D},
        {"OEBKORDER", D}, {"OECREDIT", D}, {"IPRECEIPT", D}, {"IPPURCHORD", D}, {"FEDTAX", D},
        {"CHECKNO", D}, {"ASSET", D}, {"SSWGLMT", D}, {"SSRATE", D}, {"MEDIWGLMT", D}, {"MEDIRATE", D},
        {"FUTAWGLMT", D}, {"FUTARATE", D}, {"SUTAWGLMT", D}, {"SUTARATE", D}, {"REF_PR", D}, {"NEXTKIT", D},
        {"LENGTH", D}, {"ACCTPOS", D}, {"ACCTLEN", D}, {"CSTCTRPOS", D}, {"CSTCTRLEN", D}, {"ENTPOS", D},
        {"ENTLEN", D}, {"IPRESERVE", D}, {"NEXTJOBNUM", D}, {"NEXTAPPNUM", D}, {"DEFCOSTMGN", D},
        {"MININVMGN", D}, {"WHOLDTAXPC", D}, {"COMMMRGN", D}, {"WHOLDPC", D}, {"NEXTGROUP", D},
        {"NXTRECEIPT", D}, {"NEXTCUT", D}, {"NEXTBOOKID", D}, {"NEXTGLREF", D}, {"IPSUBGRPNO", D},
        {"IPITEMNO", D}, {"NextOEDetRecNo", D}, {"ARPromptPayDiscount", D},
        // the next FactorID of ItemFactors
        {"NEXTFACTOR", D},
        // 16-bit integers
        {"QTYDEC", I16}, {"PRCDEC", I16}, {"ACCTPDS", I16}, {"INVVALUE", I16}, {"DEFPOADDR", I16},
        {"SCPI1", I16}, {"SCPI2", I16}, {"SCPI3", I16}, {"ICPI1", I16}, {"ICPI2", I16}, {"ICPI3", I16},
        {"INVTYPE", I16}, {"STATTYPE", I16}, {"PODAYS", I16}, {"SAMDAYS", I16}, {"DEFFINDTYP", I16},
        {"DEFFINDIN", I16}, {"PRICECOPY", I16}, {"YEARSTART", I16}, {"NEXTCP", I16}, {"SDSTIME", I16},
        {"SDFTIME", I16}, {"SDINTERVAL", I16}, {"SDTIMEDSPL", I16}, {"IntCountryCode", I16},
        {"QuoteToOrderDays", I16}, {"MeasureToQuoteDays", I16}, {"NewInvLayers", I16}, {"ZarnMajor", I16},
        {"ZarnMinor", I16},
        // 32-bit integers
        {"CommMode", I32}, {"ZarnRelease", I32}, {"ZarnUpdateNo", I32}, {"ZarnSQLNo", I32},
        // logical
        {"MULTIACCT", B}, {"APMEMOPRN", B}, {"ARMEMOPRN", B}, {"GL", B}, {"REINIT", B}, {"GLSUPPRESS", B},
        {"ROLLUPCHKS", B}, {"OECLOSEINV", B}, {"INVJOURNAL", B}, {"CANADA", B}, {"BACKORDER", B},
        {"LASERCKS", B}, {"EXTNDDESC", B}, {"PRCKSPRNTD", B}, {"PRJRNPRNTD", B}, {"TMSPRNTD", B},
        {"CKREGPRNTD", B}, {"LASERINV", B}, {"MULTILOC", B}, {"FADEPCALC", B}, {"FADEPJRNL", B},
        {"BATCH", B}, {"ENTITY1ST", B}, {"CUSTFILE", B}, {"PERMITVOID", B}, {"INVMARGIN", B}, {"USEGST", B},
        {"PRTPOCOSTS", B}, {"NEGAMTSIGN", B}, {"AUTOGINVNO", B}, {"AUTOGPONO", B}, {"COSTPMRGN", B},
        {"COSTCHANGE", B}, {"DEFBUSRES", B}, {"PREFXARINV", B}, {"OEUSEAR", B}, {"SALESCHK", B},
        {"DELQUOTE", B}, {"USESCHEDUL", B}, {"POOPTPRINT", B}, {"POOPTPOST", B}, {"SAMALIAS", B},
        {"INVSAMPLE", B}, {"SALECHANGE", B}, {"GENRECEIPT", B}, {"GENJOBNO", B}, {"DELORDER", B},
        {"REFTOBANK", B}, {"TREEPICK", B}, {"SHOWDOCNO", B}, {"SDBKFMMORE", B}, {"EXCLCOST", B},
        {"INVTOTCOMM", B}, {"USEUSRNMPY", B}, {"APGSTCALC", B}, {"DefaultLateCharge", B},
        {"DefaultPromptPay", B}, {"UseIPDispatches", B}, {"ReverseNotes", B}, {"AllowCustCashAccts", B},
        {"WageLayerFromSD", B}, {"ChksPrnted", B}, {"ChkJournal", B}, {"MessageOnMultiOrder", B},
        {"MessageOnPOReceipt", B}, {"ShowApproPrices", B}, {"OECopyCreateDate", B},
        // dates
        {"CKDATE", DT}, {"PDSTART", DT}, {"PDEND", DT}, {"LASTCPUD", DT},
    };
    zarn::db::TableDef sys{QStringLiteral("Sys"), {}, {}};
    for (const F &f : sysFields)
        sys.fields.append(FieldDef{QLatin1String(f.name), f.type, f.size});
    r.add(std::move(sys));

    r.add({QStringLiteral("ModVers"),
           {{QStringLiteral("Module"), FieldType::String, 2},
            {QStringLiteral("MajorNo"), FieldType::SmallInt, 0},
            {QStringLiteral("MinorNo"), FieldType::SmallInt, 0},
            {QStringLiteral("ReleaseNo"), FieldType::SmallInt, 0},
            {QStringLiteral("UpdateNo"), FieldType::SmallInt, 0},
            {QStringLiteral("SQLNo"), FieldType::SmallInt, 0}},
           {{QStringLiteral("PK_MODULE"), {QStringLiteral("Module")}, true}}});
}

} // namespace

ZARN_REGISTER_TABLES(declareSysTables)
