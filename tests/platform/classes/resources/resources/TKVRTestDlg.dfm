object KVRTestDlg: TKVRTestDlg
  Left = 10
  Top = 20
  Caption = 'Test'
end
