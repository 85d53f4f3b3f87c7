#pragma once
// The record behind one label of the square chart: the values the caller
// stores, and the decan and moira lords computed from the position.
#include <string>

namespace quorvel {

class TCMChartPoint {
public:
    double Position() const { return fPosition; }
    void SetPosition(double v) { fPosition = v; }
    int Sign() const { return fSign; }
    void SetSign(int v) { fSign = v; }
    int House() const { return fHouse; }
    void SetHouse(int v) { fHouse = v; }
    int Moira() const { return fMoira; }
    void SetMoira(int v) { fMoira = v; }
    int SabianDegree() const { return fSabianDegree; }
    void SetSabianDegree(int v) { fSabianDegree = v; }
    const std::string& Speed() const { return fSpeed; }
    void SetSpeed(std::string v) { fSpeed = std::move(v); }
    const std::string& DomicileLord() const { return fDomicileLord; }
    void SetDomicileLord(std::string v) { fDomicileLord = std::move(v); }
    const std::string& ExaltationLord() const { return fExaltationLord; }
    void SetExaltationLord(std::string v) { fExaltationLord = std::move(v); }
    const std::string& BoundLord() const { return fBoundLord; }
    void SetBoundLord(std::string v) { fBoundLord = std::move(v); }
    const std::string& TrigonLord() const { return fTrigonLord; }
    void SetTrigonLord(std::string v) { fTrigonLord = std::move(v); }
    double Dwadasamsa() const { return fDwadasamsa; }
    void SetDwadasamsa(double v) { fDwadasamsa = v; }
    double Dodekatamoira() const { return fDodekatamoira; }
    void SetDodekatamoira(double v) { fDodekatamoira = v; }

    // Lords of the decan and of the single degree of Position, as names;
    // "undefined" (decan) or "-" (moira) when Position is outside [0, 360).
    std::string DecanLord() const;
    std::string MoiraLord() const;

private:
    double fPosition = 0;
    int fSign = 0, fHouse = 0, fMoira = 0, fSabianDegree = 0;
    std::string fSpeed, fDomicileLord, fExaltationLord, fBoundLord, fTrigonLord;
    double fDwadasamsa = 0, fDodekatamoira = 0;
};

}  // namespace quorvel
