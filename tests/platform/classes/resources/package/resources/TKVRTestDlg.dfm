object KVRTestDlg: TKVRTestDlg
  Caption = 'From the package'
end
