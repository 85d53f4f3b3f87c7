#pragma once
// TCMGraphicEph: the coordinate mapper of the graphic ephemeris. Time runs
// from left to right between BeginDate and EndDate (Julian dates), the dial's
// degrees from the top margin (LowDegree) down to the bottom one (HighDegree).
namespace quorvel {

class TCMGraphicEph {
public:
    int CanvasWidth() const { return FCanvasWidth; }
    void SetCanvasWidth(int v) { FCanvasWidth = v; }
    int CanvasHeight() const { return FCanvasHeight; }
    void SetCanvasHeight(int v) { FCanvasHeight = v; }
    int TopMargin() const { return FTopMargin; }
    void SetTopMargin(int v) { FTopMargin = v; }
    int BottomMargin() const { return FBottomMargin; }
    void SetBottomMargin(int v) { FBottomMargin = v; }
    int LeftMargin() const { return FLeftMargin; }
    void SetLeftMargin(int v) { FLeftMargin = v; }
    int RightMargin() const { return FRightMargin; }
    void SetRightMargin(int v) { FRightMargin = v; }
    double BeginDate() const { return FBeginDate; }
    void SetBeginDate(double v) { FBeginDate = v; }
    double EndDate() const { return FEndDate; }
    void SetEndDate(double v) { FEndDate = v; }
    int LowDegree() const { return FLowDegree; }
    void SetLowDegree(int v) { FLowDegree = v; }
    int HighDegree() const { return FHighDegree; }
    void SetHighDegree(int v) { FHighDegree = v; }
    int TimeScale() const { return FTimeScale; }
    int DegreeScale() const { return FDegreeScale; }

    // Recomputes TimeScale and DegreeScale after the canvas or the margins changed.
    void SetGraphDimensions();

    int GetXCoord(double CurrentJD) const;
    int GetYCoord(double DegreePos) const;
    double GetDegree(int Pixel) const;
    double GetJulianDate(int Pixel) const;

private:
    int FCanvasWidth = 0, FCanvasHeight = 0;
    int FTopMargin = 0, FBottomMargin = 0, FLeftMargin = 0, FRightMargin = 0;
    double FBeginDate = 0, FEndDate = 0;
    int FLowDegree = 0, FHighDegree = 360;
    int FTimeScale = 0, FDegreeScale = 0;
};

// Nearest whole number, halves to the even one.
int RoundEven(double v);

}  // namespace quorvel
