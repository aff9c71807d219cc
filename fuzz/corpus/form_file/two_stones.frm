Wadeway form 1
Begin {BE8AC802-C313-4448-BAA4-09FB0DA9AF1C} RoundButton1 -1 300 300
    _extentx Int32 3413
    _extenty Int32 3413
    Font Font "Arial Black" 27.75 700 0 0 0 0
    FontSize Single 27.75
End
Begin {BE8AC802-C313-4448-BAA4-09FB0DA9AF1C} RoundButton2 3 2535.5 300
    _extentx Int32 3413
    _extenty Int32 3413
    Font Font "Arial Black" 48 700 0 0 0 0
    Caption Text "Say \"hi\"\r\nback\\"
    FillColor Int32 16744576
    FillStyle Int16 0
    FontSize Single 48
    TeamAWon Bool -1
    Spare Int16 -3
    BackColor Int32 -2147483633
    Enabled Bool 0
    ToolTipText Text ""
End
