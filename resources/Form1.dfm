object Form1: TForm1
  Caption = 'Form1'
  ClientWidth = 693
  ClientHeight = 561
  BorderIcons = [biSystemMenu, biMinimize]
  Color = clBackground
  FormStyle = fsStayOnTop
  KeyPreview = True
  OnClose = FormClose
  object Image1: TImage
    Left = 8
    Top = 8
    Width = 105
    Height = 105
    Visible = False
    Picture = TJPEGImage 'Form1_Image1.jpg'
  end
  object Image2: TImage
    Left = 120
    Top = 8
    Width = 105
    Height = 105
    Visible = False
    Picture = TJPEGImage 'Form1_Image2.jpg'
  end
  object Image3: TImage
    Left = 232
    Top = 8
    Width = 105
    Height = 105
    Visible = False
    Picture = TJPEGImage 'Form1_Image3.jpg'
  end
  object Timer1: TTimer
    Interval = 100
    Enabled = True
    OnTimer = Timer1Timer
  end
end
