object DM: TDM
  OldCreateOrder = False
  OnCreate = DataModuleCreate
  Left = 200
  Top = 120
  Height = 300
  Width = 400
  object Database1: TDatabase
    DatabaseName = 'main'
    Left = 24
    Top = 16
  end
  object Table1: TTable
    DatabaseName = 'main'
    TableName = 'CUSTOMER'
    Left = 88
    Top = 16
  end
  object DataSource1: TDataSource
    DataSet = Table1
    Left = 152
    Top = 16
  end
end
