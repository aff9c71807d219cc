Wadeway form 1
Begin {be8ac802-c313-4448-baa4-09fb0da9af1c} X -1 0 0
    Caption Int16 7
    FillColor Text "blue"
    Font Single 12
    FontSize Text "big"
End
