object Form3: TForm3
  Left = 0
  Top = 0
  Caption = 'Form3'
  ClientWidth = 307
  ClientHeight = 308
  BorderStyle = bsNone
  Color = clBlack
  object Image1: TImage
    Left = 40
    Top = 40
    Width = 225
    Height = 217
    Stretch = True
    Picture = TJPEGImage 'Form3_Image1.jpg'
  end
end
