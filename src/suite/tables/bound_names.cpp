/*
 * Supplies a fixed list of short upper-case names, RRU of the run log among them, as a read-only
 * view. Nothing is computed, opened or registered here: a caller gets the names and decides what
 * to do with them. The list is the same for every process and thread and needs no lock, because it
 * is constant data. Spelling is all that an entry carries, so a mistyped name still compiles and
 * simply fails to match whatever it is compared with.
 */
#include "suite/tables/tables.h"

namespace rqau::dat {

// The array must stay static: the span only points at it, and with a local array it would dangle
// on return. Its length is deduced, so a name can be added or removed without touching a count.
// The names are not in alphabetical order ("PTLQ" comes before "EXLS", and "EXLS" before "AOB"),
// so a search has to be linear, or work on a sorted copy. A name put in the middle shifts the
// index of those after it; one added at the end leaves the others where they are.
std::span<const std::string_view> bound_names() {
    // clang-format off
    static constexpr std::string_view kNames[] = {
        "PTLQ", "EXLS", "AOB", "AGO", "ACTF", "ACN", "PTUD", "PTUR", "WQBS", "MUA", "CIA", "ACE",
        "DFR", "ACEC", "ACC", "ADMA", "ESSO", "AAI", "ETA", "CPVA", "CPVP", "AAT", "ACT", "FCTI",
        "MSPE", "FCT", "CUAD", "AMAV", "MSPA", "CUAC", "WDUM", "ARH", "WAD", "NAX", "ART", "CDH",
        "CLI", "PROT", "CDJ", "CCJ", "CAI", "BDG", "ARTL", "AXEB", "CESC", "HVA", "CCC", "ITT",
        "ACU", "AGC", "AGF", "AGD", "RED", "NDCI", "RIS", "AGR", "HAP", "AHE", "AJE", "CNS", "APE",
        "CNVR", "AMA", "APT", "AUL", "ARE", "ASCP", "FAS", "ASE", "ASO", "CTT", "COB", "AXE", "AXT",
        "CCH", "BCO", "BCT", "RQWEB", "CVR", "BCU", "BRR", "CAD", "CCS", "CHQT", "CCO", "CCU",
        "CDT", "CEP", "CEQ", "CES", "CTZ", "CPBC", "CPB", "CIGH", "CIGD", "CIG", "CHE", "CHQ",
        "CLD", "CMP", "CNV", "CNM", "CPC", "CPR", "CCOV", "CPS", "CSS", "EPT", "ECNC", "PCD", "CPV",
        "CTI", "HAB", "RRU", "DCT", "DEE", "EDCT", "DEN", "CTZC", "CUA", "CTZI", "DEP", "CUGH",
        "DFRP", "DES", "CUG", "CUEX", "CUEF", "DNH", "DOE", "DFRI", "VEP", "DPT", "ECSC", "DTE",
        "EBE", "DGE", "EHC", "DNOX", "ESR", "EMB", "EMP", "SOL", "DTRV", "EMR", "DTUP", "ENF",
        "ENL", "ECG", "CDG", "EBM", "DGC", "EQC", "ENC", "EMPZ", "EMSP", "ENV", "EDX", "EXL", "TET",
        "EHCU", "CURN", "EMPH", "EOHV", "EHCV", "EMPM", "EXV", "EMPT", "EPR", "EMPB", "RMU", "EMPC",
        "ESRC", "EMMP", "OFX", "FEM", "EMPU", "EMX", "EMD", "EMPV", "EDG", "EPRX", "EEV", "HCP",
        "ARTP", "HEVP", "ARTX", "HEVE", "EPX", "HOR", "CHA", "EVP", "FPF", "PMR", "CEVO", "CEVP",
        "EXC", "CEVV", "FCTA", "FAIJ", "EMPF", "FAF", "FACJ", "HSL", "NVNV", "CVRV", "CPTV", "CUE",
        "MCH", "HEPA", "MCP", "HEPD", "CUI", "HEVM", "TRC", "SAC", "CUZ", "PLT", "INC", "PLX",
        "INE", "HOE", "SPEP", "HMT", "SPVX", "HMP", "HIN", "HEVV", "HEVX", "HCD", "GSAP", "GSA",
        "LIB", "HOEX", "LQD", "LQE", "INEP", "MBC", "MCN", "EHA", "MLQ", "OID", "INS", "IND",
        "ASOL", "ASU", "MSI", "MVA", "MTRA", "MTB", "SPE", "CPBR", "MAQX", "MSP", "CDTX", "CDTP",
        "NGP", "MAQP", "MBCD", "MAT", "MAQA", "MAQ", "MAI", "LIV", "JFP", "NOM", "NTU", "NVN",
        "NVP", "OFI", "MSPG", "OGR", "OSA", "OFC", "OBR", "MVFP", "PDE", "NAN", "PHE", "PMTG",
        "MAM", "EMM", "MLC", "HIP", "NPS", "PLR", "NAC", "EOH", "OHAC", "POHA", "POHC", "OHAV",
        "OIDI", "RDC", "MVM", "MVI", "MVF", "PUC", "CUR", "PMQ", "PPD", "POL", "PIN", "OCPI",
        "PCID", "PDP", "PCU", "PCRR", "PFEV", "CURR", "OCPC", "OCP", "NRP", "NOC", "NDCH", "NDC",
        "PGD", "HCU", "PSS", "CAT", "SNV", "NVS", "PCR", "HLB", "PUE", "PTU", "PRO", "ORD", "OHA",
        "REE", "REL", "AFD", "GRF", "TJE", "PFE", "PGC", "PMAC", "PMAP", "PMAV", "PORP", "PSLF",
        "PSLC", "SMR", "SBCT", "PORE", "PORA", "PORC", "PMOR", "RSI", "PMO", "PCI", "PGH", "CSL",
        "PSL", "SPRE", "ECS", "PLM", "SUC", "SER", "ESV", "ESS", "ESE", "PTUP", "RFP", "PTUL",
        "PTUX", "HEV", "RFPC", "EXLC", "CIU", "TIM", "TMT", "TNM", "PUCR", "SSL", "RRUI", "TUR",
        "RFM", "VAC", "IDD", "RMR", "RQUI", "SACX", "RQUZ", "RQU", "SAI", "RMRI", "SCE", "TCO",
        "SAIL", "TCT", "TCU", "TCJ", "SBC", "VSY", "PRF", "PCE", "CPT", "HCC", "HCM", "CCF", "PSLE",
        "TMA", "TIN", "INER", "INEX", "TRA", "TPZ", "TPE", "TRR", "TMB", "SPL", "SPV", "PPR", "DTS",
        "DTX", "DTR", "TMBC", "UTJ", "USJ", "UOP", "TRCP", "DNOM", "UOM", "TUJ", "TTR", "NRE",
        "CIM", "INA", "AEP", "CFT", "STP", "VACL", "VACT", "VCT", "CST", "ACS", "TPP", "CBS",
        "SPEV", "EMV", "VSV", "ZON", "VSVV", "ATP", "ACF", "DLC", "DLE", "DRS", "EBB", "A_EMP",
    };
    // clang-format on
    return kNames;
}

}  // namespace rqau::dat
